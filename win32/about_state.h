// The open About box's surfaces, sizes, film position and the pet whose film plays. At most
// one box exists, so they are the program's; the box's message handling fills them and its drawing reads them, and
// tests compose into the real surfaces through the same functions.
#pragma once

#include <windows.h>

#include "behaviour/engine.h"

// The seven surfaces, each holding the bitmap of the same index, in the order they are
// made and released (the logo's enlarged above scale 1, the film buffer a DIB section).
enum about_surface_index {
    about_logo,         // bitmap 110, the logo on black
    about_logo_mask,    // monochrome, the logo's size: 1 where the logo is black
    about_film,         // bitmap 111, the film frame
    about_perforation,  // bitmap 112, one hole
    about_cat_mask,     // monochrome 42 by 42: 1 where the cell has the key colour
    about_cat_scratch,  // the cell being drawn, then the cell on black
    about_film_buffer,  // the film strip composed off-screen, copied to the dialog in one blit
    about_surface_count
};

struct about_box_state {
    pet_state_record *pet;  // the cat whose menu opened the box: its film plays
    HDC surfaces[about_surface_count];
    HBITMAP bitmaps[about_surface_count];
    int logo_width, logo_height;  // as drawn: enlarged by the scale
    int film_width, film_height;  // as composed, before the enlargement
    int perforation_width, perforation_height;
    int client_width, client_height;
    int film_x, film_y;       // the film strip's top-left corner in the client area
    int first_frame_pending;  // 1 until a paint has shown the sequence's first image
    // The pictures' scale at the dialog's DPI (behaviour/dialog_scale.h): each pixel of the
    // logo, the portrait and the film strip an exact s by s block on the dialog.
    int scale;
    // Above scale 1 only: the film buffer is a DIB section whose pixels are enlarged into a
    // second one for the blit to the dialog.
    unsigned char *film_pixels;
    HDC enlarged_film;
    HBITMAP enlarged_film_bitmap;
    unsigned char *enlarged_film_pixels;
};

extern about_box_state about_box;


// Draws the logo centred at the top (from x = 0 when it is wider than the client area),
// its black pixels transparent, at the box's scale.
void draw_logo(HDC target);
// Composes the film frame, the holes at the scroll and the cat of the current About
// image into the film buffer.
void compose_film_strip(void);
// Everything the box draws itself: the logo, then the film strip enlarged by the scale.
void draw_about_contents(HDC target);
