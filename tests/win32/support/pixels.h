// Exact pixels for GDI tests: a 32-bit top-down DIB section with its own memory device
// context, to draw fixtures into and to read any surface back through.
#pragma once

#include <windows.h>

#include <stdint.h>

#include <string>

// A pixel as 0x00RRGGBB, the layout of a 32-bit DIB.
inline uint32_t rgb_pixel(int red, int green, int blue)
{
    return ((uint32_t)red << 16) | ((uint32_t)green << 8) | (uint32_t)blue;
}

std::string describe_pixel(uint32_t pixel);  // "(r,g,b)"

struct dib_surface {
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old_bitmap;
    uint32_t *bits;  // width x height pixels, row 0 at the top
    int width;
    int height;

    uint32_t at(int x, int y) const { return bits[y * width + x] & 0xFFFFFFu; }
    void set(int x, int y, uint32_t pixel) { bits[y * width + x] = pixel; }
};

// 1 on success. The surface starts all black.
int create_dib_surface(dib_surface *surface, int width, int height);
void release_dib_surface(dib_surface *surface);

// Fills the surface: pixel (x, y) = fill(x, y).
void fill_dib_surface(dib_surface *surface, uint32_t (*fill)(int x, int y));

// Copies the surface->width x surface->height pixels at (x, y) of source into the surface,
// after GdiFlush, so that the bits can be read at once.
void read_surface(HDC source, int x, int y, dib_surface *surface);

// Copies the whole surface into target at (x, y).
void write_surface(HDC target, int x, int y, const dib_surface *surface);
