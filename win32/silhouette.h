// The silhouette mask's pixels, read once at start-up in the shaped display modes: one bit
// per pixel, rows bottom-up, leftmost pixel in a byte's most significant bit.
#pragma once

#include <windows.h>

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

// A one-bit bitmap of width by height read into bits (rows bottom-up, each a multiple of 4
// bytes), through the device context dc; *inverted 1 when its colour table says 0 bits are
// the cat. Read before the bitmap is selected anywhere. 0 when the read failed.
int read_silhouette_bits(HDC dc, HBITMAP bitmap, int width, int height, uint8_t *bits,
                         int *inverted);
