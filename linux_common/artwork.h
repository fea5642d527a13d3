// The committed bitmaps, embedded at build time by tools/embed-artwork, as 0x00RRGGBB
// pixels with row 0 at the top, or, for a palette image, as one-byte palette indices.
#pragma once

#include <stddef.h>
#include <stdint.h>

struct art_image {
    int width;
    int height;
    // width * height values, row by row from the top: either the pixels, or (a palette
    // image) indices into its palette, one a byte, or for two colours eight a byte, the
    // first in the top bit.
    const uint32_t *pixels;
    const uint8_t *indices;
    const uint32_t *palette;
    int index_bits;  // 8 or 1 with indices
};

// The 0x00RRGGBB value of pixel `at` (y * width + x) of any kind.
static inline uint32_t art_pixel(const art_image *image, size_t at)
{
    if (!image->indices)
        return image->pixels[at];
    if (image->index_bits == 1)
        return image->palette[(image->indices[at / 8] >> (7 - at % 8)) & 1];
    return image->palette[image->indices[at]];
}

// The image of a bitmap resource id from resources/resource_ids.h; none for an unknown id.
const art_image *artwork(int resource_id);

// A cursor resource: 0xAARRGGBB pixels (alpha 0 or 255, never indices) and its hot spot.
struct art_cursor {
    art_image image;
    int hot_x;
    int hot_y;
};
const art_cursor *artwork_cursor(int resource_id);

// The images of an icon resource, smallest first as the icon lists them: 0xAARRGGBB pixels
// (alpha 0 or 255). Up to max_count of them into images; returns how many.
int artwork_icon_images(int resource_id, const art_image **images, int max_count);

// The generated tables behind artwork().
struct embedded_image {
    int resource_id;
    art_image image;
};
extern const embedded_image embedded_images[];
extern const int embedded_image_count;
struct embedded_cursor {
    int resource_id;
    art_cursor cursor;
};
extern const embedded_cursor embedded_cursors[];
extern const int embedded_cursor_count;
extern const embedded_image embedded_icon_images[];  // every image of every icon
extern const int embedded_icon_image_count;
