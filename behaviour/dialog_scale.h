// How the dialogs follow the screen's DPI on every platform: their pictures grow by the
// pet's whole-number scale, so that each picture pixel becomes an exact block, while lengths
// and fonts laid out for base_dpi grow in proportion.
#pragma once

#include <stdint.h>

// The pictures' scale at a DPI: the pet's scale from the DPI alone (a fixed Scale setting
// sizes the cat, not the dialogs, which the system lays out by its DPI).
int32_t dialog_picture_scale(int32_t dpi);

// A length of 0 or more laid out at base_dpi, at dpi: in proportion, rounded to the nearest
// pixel, never below 1 for a positive length. A DPI below 1 counts as base_dpi.
int32_t dialog_length(int32_t length, int32_t dpi);

// The DPI to lay a dialog out at so that it fits an area: `dpi` when a dialog of width by
// height pixels at base_dpi (its frame's room included) fits area_width by area_height at
// it, else the highest DPI below it that fits, stepping down no lower than half base_dpi
// (then that lowest). A DPI below 1 counts as base_dpi.
int32_t dialog_fitting_dpi(int32_t dpi, int32_t width, int32_t height, int32_t area_width,
                           int32_t area_height);

// Copies a picture of width by height pixels of pixel_size bytes each (rows packed, top
// first) into target, each pixel an exact scale by scale block: target is width * scale by
// height * scale pixels, rows packed. Nothing for a scale below 1 or an empty picture.
void enlarge_picture(const unsigned char *source, int32_t width, int32_t height,
                     int32_t pixel_size, int32_t scale, unsigned char *target);
