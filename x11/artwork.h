// The committed BMPs, embedded at build time, as 0x00RRGGBB pixels.
#pragma once

#include <stdint.h>

struct art_image {
    int width;
    int height;
    const uint32_t *pixels;  // row 0 at the top
};

// The image of a bitmap resource id from resources/resource_ids.h (IDB_SPRITES,
// IDB_SILHOUETTE, IDB_LOGO, IDB_FILM_FRAME, IDB_PERFORATION, IDB_PORTRAIT); none for an
// unknown id.
const art_image *artwork(int resource_id);
