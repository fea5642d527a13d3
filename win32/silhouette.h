// The silhouette mask's pixels, read once at start-up in the shaped display modes: one bit
// per pixel, rows bottom-up, leftmost pixel in a byte's most significant bit.
#pragma once

#include <stdint.h>

extern uint8_t *silhouette_bits;
extern int silhouette_width;
extern int silhouette_height;
extern int silhouette_columns;
extern int silhouette_rows;
extern int silhouette_stride;    // bytes per row, a multiple of 4
extern int silhouette_inverted;  // 1: colour table entry 0 was not black, 0 bits are the cat
