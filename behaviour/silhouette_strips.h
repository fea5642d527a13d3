// A cell of the silhouette mask as the window shape every backend gives the pet: one-pixel-
// wide vertical strips, one for each run of the cat's pixels down a column, each mask pixel
// a scale by scale block. Each backend turns the strips into its own region type.
#pragma once

#include <stdint.h>

#include "behaviour/pet_state.h"

// The most strips a cell of the built-in cat can have: every other pixel of every column set;
// a cell of w by h pixels has at most w * (h / 2 + 1).
enum { max_shape_strips = frame_cell_size * (frame_cell_size / 2 + 1) };

// The mask: cells of cell_width by cell_height (the built-in cat's frame_cell_size square,
// a pack's its own), row-major, pixel(x, y) with y from the top. The last column of cells
// may be cut by the mask's right edge.
struct silhouette_mask {
    int32_t width;
    int32_t height;
    int32_t columns;  // cells in a row
    int32_t cell_width;
    int32_t cell_height;
    int (*pixel)(const void *data, int32_t x, int32_t y);  // 1 where the cat is
    const void *data;
};

// A strip inside the window, in screen pixels.
struct shape_strip {
    int32_t left;
    int32_t top;
    int32_t width;
    int32_t height;
};

// The strips of cell (zero-based), mirrored left to right when asked, column by column from
// the window's left and top to bottom in each; at most max_count. Parts of a cell outside the
// mask have no strips. Returns the count; 0 for a cell outside the mask.
int silhouette_strips(const silhouette_mask *mask, int32_t cell, int mirrored, int32_t scale,
                      shape_strip *strips, int max_count);
