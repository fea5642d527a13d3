// Window tops as floors: the stack of windows a backend lists, cut into the uncovered parts
// of their top edges in screen pixels, which it hands to the pets (set_pet_floors).
#pragma once

#include <stdint.h>

// Segments a pet keeps; a longer list is cut, the lowest windows lost first.
enum { max_floors = 512 };

// The uncovered part of a window's top edge, screen pixels: columns left..right
// (inclusive) of row y. window names the window (0: none), window_left is its left edge,
// so that a move of the window is told apart from a change of what covers it.
struct floor_segment {
    int32_t left;
    int32_t right;
    int32_t y;
    int32_t window_left;
    uint64_t window;
};

// Windows, the highest first, to the uncovered parts of their top edges (floor_segment),
// at most max_count; returns how many were written. A part of a top edge inside a higher
// window is no floor.
struct window_box {
    int32_t left;
    int32_t top;
    int32_t width;
    int32_t height;
    uint64_t window;
};
int floors_from_windows(const window_box *windows, int count, floor_segment *floors,
                        int max_count);
