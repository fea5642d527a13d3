// The silhouette mask's pixels, read once at start-up in the shaped display modes: one bit
// per pixel, rows bottom-up, leftmost pixel in a byte's most significant bit.
#pragma once

#include <stdint.h>

struct silhouette_image {
    uint8_t *bits;  // stride x height bytes from the allocation seam; none in mode 0
    int width;
    int height;
    int columns;
    int rows;
    int stride;    // bytes per row, a multiple of 4
    int inverted;  // 1: colour table entry 0 was not black, 0 bits are the cat
};

// The cells the mask has shapes for: its cells, at most the sheet's.
int silhouette_cell_count(const silhouette_image *mask);
