// Where the pointer is while the pet is carried, in the world's screen pixels, from the
// moves the compositor sends during the press's grab: the relative-pointer protocol's, or
// wl_pointer.motion's positions. Platform-free, so that the rule can be tested on any
// sequence of events.
#pragma once

struct held_pointer {
    double x, y;
    int relative_offered;  // the compositor has the relative-pointer protocol
};

// At the press: the pointer's place.
void held_start(held_pointer *held, double x, double y, int relative_offered);
// A relative move, in screen pixels.
void held_relative(held_pointer *held, double dx, double dy);
// A wl_pointer.motion, as a screen position counted from where the surface is now.
void held_motion(held_pointer *held, double x, double y);
// The end of a group of events (wl_pointer.frame, or each event where there are none):
// 1 when the place changed since the last.
int held_frame(held_pointer *held);
