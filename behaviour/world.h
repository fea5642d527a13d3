// The pet's world on one monitor: the logical screen the engine runs on (the monitor's size
// divided by the scale, with its origin at 0, 0), the user's margins carried over to it,
// and the mapping between logical and screen positions. Also which monitor a point belongs
// to and clamping a position into a rectangle, for carrying the pet across monitors.
// Platform-free: a backend fills in the rectangles from whatever the desktop reports.
//
// With scale 1 and a monitor at 0, 0 every result equals the plain screen and margins.
#pragma once

#include <stdint.h>

enum {
    max_pet_scale = 4,  // the largest scale; a sprite pixel becomes at most 4 by 4
    base_dpi = 96,      // the DPI at which the scale from DPI is 1
    max_monitors = 16,  // monitors a program reads
};

// A rectangle in screen pixels: a monitor, a work area, an allowed area.
struct screen_rect {
    int32_t left;
    int32_t top;
    int32_t width;
    int32_t height;
};

// The user's margins, in screen pixels.
struct screen_margins {
    int32_t top;
    int32_t left;
    int32_t bottom;
    int32_t right;
};

struct pet_world {
    screen_rect monitor;     // the screen rectangle the logical screen is drawn on
    int32_t scale;           // s: one logical pixel is s by s screen pixels
    int32_t logical_width;   // the monitor's width / s, rounded down
    int32_t logical_height;
    int32_t top_margin;      // logical margins: the screen margins / s, rounded up
    int32_t left_margin;
    int32_t bottom_margin;
    int32_t right_margin;
    int32_t margins_dropped; // 1: the user's margins left no room, so all four are 0
};

// The scale for a Scale setting: 1 to 4 fix it; anything else (0 is the default) takes the
// monitor's DPI / 96, rounded down, at least 1 and at most max_pet_scale.
int32_t scale_from_dpi(int32_t scale_setting, int32_t dpi);

// Builds the world of a monitor for the given margins and scale (1..max_pet_scale; outside
// that, 1). A pet of cell_size logical pixels placed anywhere between the logical margins
// stays inside the monitor and at least each screen margin away from its edge. Margins
// that are negative or leave no room (on either axis) fall back to 0, as at start-up. When
// even the bare cell does not fit the logical screen the scale is lowered until it does
// (or is 1). Returns 0 only for a monitor of no size, leaving *world untouched.
int make_world(const screen_rect *monitor, const screen_margins *margins, int32_t scale,
               int32_t cell_size, pet_world *world);

// Logical positions to screen pixels (the monitor's origin plus s times the position), and
// back (the logical pixel the screen pixel falls in, rounded towards minus infinity).
// Results outside the int32 range are held at its ends.
int32_t world_to_screen_x(const pet_world *world, int32_t logical_x);
int32_t world_to_screen_y(const pet_world *world, int32_t logical_y);
int32_t screen_to_world_x(const pet_world *world, int32_t screen_x);
int32_t screen_to_world_y(const pet_world *world, int32_t screen_y);

// The screen area the pet may cover, inside the logical margins; with clamp_into_rect and
// the pet's size in screen pixels it keeps a carried pet where the engine could put it.
screen_rect world_screen_area(const pet_world *world);

// Moves a logical position inside the engine's limits (the margins and the cell), lower
// limits first, then upper, as the drag does. Returns 1 when it moved.
int clamp_to_world(const pet_world *world, int32_t cell_size, int32_t *logical_x,
                   int32_t *logical_y);

// The index of the monitor containing the point; for a point in no monitor (the gap of an
// L-shaped desktop), the nearest one, the first listed on a tie; -1 for no monitors.
int monitor_for_point(const screen_rect *monitors, int32_t count, int32_t x, int32_t y);

// Moves the top-left corner of a box of width by height so that the box lies inside area,
// lower limits first, then upper. Returns 1 when it moved.
int clamp_into_rect(const screen_rect *area, int32_t width, int32_t height, int32_t *x,
                    int32_t *y);

// 1 when both worlds are the same monitor area at the same scale and margins.
int same_world(const pet_world *a, const pet_world *b);
