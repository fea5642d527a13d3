// Pictures shared with the compositor: a pool is one memory file mapped once, and pictures
// (ARGB, premultiplied) are carved from it in order and freed all together with it. The
// file is sparse: what is never drawn costs no memory.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <wayland-client.h>

struct picture_pool {
    uint8_t *base;
    size_t size;
    size_t used;
    wl_shm_pool *pool;
};

struct shm_picture {
    wl_buffer *buffer;
    uint32_t *pixels;  // width * height, row by row from the top
    int32_t width;
    int32_t height;
    int busy;          // 1 from an attach until the compositor releases it
};

// A pool of size bytes shared through shm; 0 when no memory file can be had.
int open_picture_pool(picture_pool *pool, wl_shm *shm, size_t size);
void close_picture_pool(picture_pool *pool);

// A picture of width by height from the pool, its pixels 0 (transparent) at first; 0 when
// the pool has no room left.
int carve_picture(picture_pool *pool, int32_t width, int32_t height, shm_picture *picture);
void free_picture(shm_picture *picture);  // the buffer object; its memory stays the pool's

// Attaches the picture to the surface, marking it busy until the compositor lets it go.
void attach_picture(wl_surface *surface, shm_picture *picture);
