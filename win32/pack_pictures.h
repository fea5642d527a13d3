// A pack's sheet as the cat windows draw it: made once per sheet and shared by every cat
// showing it, released with the shared pictures (win32/drawing_surfaces.h).
#pragma once

#include <windows.h>
#include <stdint.h>

#include "behaviour/engine.h"

struct pack_pictures {
    pet_art_record art;     // the sheet they were made from; art.rgba tells them apart
    HDC colour_surface;     // the sheet's colours, black outside the silhouette
    HBITMAP colour_bitmap;  // a 32-bit DIB section
    HDC mask_surface;       // monochrome: 1 outside the silhouette, 0 inside
    HBITMAP mask_bitmap;
    // Mode 1: one region per cell as drawn and mirrored, at regions_scale; made with the
    // first cat that needs them.
    HRGN *regions_as_drawn;
    HRGN *regions_mirrored;
    int region_count;
    int32_t regions_scale;
};

// The pictures of art's sheet (a pack's: art.rgba set), made at the first call for that
// sheet; none when the bitmaps cannot be made (nothing is left behind then).
pack_pictures *pictures_for_art(const pet_art_record *art);
// Every pack's pictures and shapes; safe to call twice.
void release_pack_pictures(void);

// Draws the view's cell (mirrored when it says so) at (x, y) of target, width by height,
// each sprite pixel a block (or, smaller than the cell, every k-th pixel). Plain copies the
// cell with black outside the silhouette; keyed keeps target there. target must keep its
// default colours (black text, white background) for the keyed drawing.
void draw_pack_cell(const pack_pictures *pictures, HDC target, int x, int y, int width,
                    int height, int cell, int mirrored, int keyed);
