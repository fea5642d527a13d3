// The Wayland program's artwork: the committed bitmaps and cursors as the X11 program embeds
// them (linux_common/artwork.h), and the menu's labels, rendered at build time by
// tools/wayland/render-labels for each scale, so that the program draws text without a font
// library.
#pragma once

#include <stdint.h>

#include "linux_common/artwork.h"

enum { menu_label_count = 4, menu_label_scales = 4 };

// One label as coverage: 0 clear to 255 covered, width * height bytes from the top row.
struct menu_label {
    int32_t width;
    int32_t height;
    int32_t baseline;  // rows from the top to the text's baseline
    const uint8_t *coverage;
};

// The labels in the menu's order (Continue, Option, About Moony Paws, Exit), each drawn
// at 1 to 4 times the menu's base size: menu_labels[scale - 1][index].
extern const menu_label menu_labels[menu_label_scales][menu_label_count];
