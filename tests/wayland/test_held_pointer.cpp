// The carried pet's pointer from the moves each compositor sends during the press's grab:
// sway sends relative moves before each wl_pointer.motion, whose positions count from where
// the surface was at the press; KWin sends the motion first, counted from where the surface
// is now, and for an absolute device (a tablet, a virtual machine's pointer) no relative
// moves at all.
#include <gtest/gtest.h>

#include <string>

#include "wayland/held_pointer.h"

namespace {

struct pointer_event {
    char kind;  // 'r' relative move, 'm' motion, 'f' frame
    double a, b;
};

struct held_case {
    const char *what;
    pointer_event events[8];  // up to the first of kind 0
    double x, y;              // the place after them; from 100, 100
};

const held_case cases[] = {
    {"KWin, absolute device: motions only, the relative protocol offered",
     {{'m', 130, 110}, {'f', 0, 0}, {'m', 150, 120}, {'f', 0, 0}}, 150, 120},
    {"sway: relative moves, each before a motion that counts from the press",
     {{'r', 10, 5}, {'m', 999, 999}, {'f', 0, 0}, {'r', 10, 5}, {'m', 999, 999}, {'f', 0, 0}}, 120, 110},
    {"KWin, relative device: the motion before the relative move",
     {{'m', 110, 105}, {'r', 10, 5}, {'f', 0, 0}, {'m', 120, 110}, {'r', 10, 5}, {'f', 0, 0}}, 120, 110},
    {"sway's motion first in a drag's first group, before its relative move",
     {{'m', 999, 999}, {'r', 4, 4}, {'f', 0, 0}}, 104, 104},
    {"no relative protocol: the motions",
     {{'m', 140, 90}, {'f', 0, 0}, {'m', 60, 70}, {'f', 0, 0}}, 60, 70},
    {"a motion alone, once relative moves came in this drag, changes nothing",
     {{'r', 10, 0}, {'f', 0, 0}, {'m', 500, 500}, {'f', 0, 0}}, 110, 100},
};

TEST(held_pointer, follows_whichever_moves_the_compositor_sends)
{
    for (const held_case &c : cases) {
        held_pointer held;
        held_start(&held, 100, 100);
        for (const pointer_event &e : c.events) {
            if (e.kind == 'r')
                held_relative(&held, e.a, e.b);
            else if (e.kind == 'm')
                held_motion(&held, e.a, e.b);
            else if (e.kind == 'f')
                held_frame(&held);
        }
        EXPECT_EQ(c.x, held.x) << c.what;
        EXPECT_EQ(c.y, held.y) << c.what;
    }
}

}  // namespace
