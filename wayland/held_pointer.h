// Where the pointer is while the pet is carried, in the world's screen pixels, from the
// moves the compositor sends during the press's grab: each group of events (up to its
// wl_pointer.frame) moves it by its relative moves where it has any, else to its motion's
// position. sway sends a relative move before each motion, whose positions count from where
// the surface was at the press; KWin sends the motion first, counted from where the surface
// is now, and for an absolute device no relative moves at all. Once a drag has had relative
// moves, a motion alone is taken for sway's kind and changes nothing. Platform-free, so that
// the rule can be tested on any sequence of events.
#pragma once

struct held_pointer {
    double x, y;
    int relative_seen;              // this drag has had relative moves
    int relative_pending;           // the group's relative moves, summed
    double dx, dy;
    int motion_pending;             // the group's last motion
    double motion_x, motion_y;
};

// At the press: the pointer's place.
void held_start(held_pointer *held, double x, double y);
// A relative move, in screen pixels.
void held_relative(held_pointer *held, double dx, double dy);
// A wl_pointer.motion, as a screen position counted from where the surface is now.
void held_motion(held_pointer *held, double x, double y);
// The end of a group of events (wl_pointer.frame, or each event where there are none):
// 1 when the place changed.
int held_frame(held_pointer *held);
