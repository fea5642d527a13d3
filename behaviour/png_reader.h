// Reading a pet's sprite sheet from PNG bytes that came from outside: 8-bit RGBA, not
// interlaced, every length, size and code checked against the bytes actually there, and
// nothing larger made than the limits allow. Platform-free, so every program reads a sheet
// the same way; also writing one (stored, uncompressed), for exporting the built-in cat.
#pragma once

#include <stddef.h>
#include <stdint.h>

enum { png_max_side = 4096 };  // a sheet wider or higher is refused before anything is made

struct png_image {
    int32_t width;
    int32_t height;
    uint8_t *rgba;  // width * height * 4 bytes, rows from the top; owned (free_png_image)
};

// Decodes data[0..size): 1 with image filled; 0 with *reason a short text saying why (no
// image made). The bytes need no terminator.
int read_png_rgba(const uint8_t *data, size_t size, png_image *image, const char **reason);
void free_png_image(png_image *image);

// Encodes width by height RGBA pixels as a PNG with stored (uncompressed) deflate blocks
// into a new buffer of *size bytes (block_alloc; block_free it); none when out of memory.
uint8_t *write_png_rgba(const uint8_t *rgba, int32_t width, int32_t height, size_t *size);
