// Where the pet is on the screen: its window's place and size in screen pixels from the
// engine's logical position and world, pointer offsets back into the engine's units, and
// carrying the pet over into another world. Both backends place their windows by these.
#pragma once

#include <stdint.h>

#include "behaviour/world.h"

// What a backend shows after a step.
struct pet_view_record {
    int32_t x;         // the window's top-left corner, screen pixels
    int32_t y;
    int32_t size;      // the window's side, screen pixels: the cell times the scale
    int32_t scale;     // one sprite pixel is scale by scale screen pixels
    int32_t cell;      // zero-based sprite cell 0..107
    int32_t mirrored;  // 1: the cell drawn mirrored left to right
};

pet_view_record pet_view(void);

int32_t pet_window_size(void);  // 42 times the scale
int32_t pet_screen_x(void);     // the engine's position in screen pixels
int32_t pet_screen_y(void);

// An offset inside the window in screen pixels, as the engine's pointer inside the cell:
// rounded towards minus infinity, as a pointer left of the window is outside its cell.
int32_t logical_pointer(int32_t screen_offset);

// Makes world the pet's, keeping its screen place as nearly as the new scale and limits
// allow; its action and frame go on. Returns 1 when the scale changed (the backend then
// remakes what depends on the window's size).
int move_into_world(const pet_world *world);

// Mode 0 after a move: the backdrop at the new place is a screen capture, but where the old
// and new places overlap the capture shows the pet itself, so that part comes from the old
// backdrop. The old backdrop's pixel (x + shift_x, y + shift_y) is the new one's (x, y);
// returns 0 when the places do not overlap (nothing to keep).
struct backdrop_overlap {
    int32_t shift_x;
    int32_t shift_y;
    int32_t left;    // the part of the new backdrop that comes from the old one
    int32_t top;
    int32_t width;
    int32_t height;
};
int backdrop_shift(int32_t old_x, int32_t old_y, int32_t new_x, int32_t new_y, int32_t size,
                   backdrop_overlap *overlap);
