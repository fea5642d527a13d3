// What the About box draws itself: the logo with black transparent, and the film strip,
// composed off-screen from the film frame, the scrolling holes and the cat, so that it
// reaches the dialog in one blit and never flickers; above scale 1 the composed strip is
// enlarged in blocks before that blit.
#include "win32/about_state.h"

#include <stdlib.h>

#include "win32/about_box.h"
#include "behaviour/dialog_scale.h"
#include "behaviour/engine.h"
#include "win32/artwork.h"
#include "win32/pack_pictures.h"
#include "win32/program.h"

static const COLORREF black = RGB(0, 0, 0);
static const COLORREF white = RGB(255, 255, 255);

void draw_logo(HDC target)
{
    const about_box_state &box = about_box;
    int x = box.logo_width <= box.client_width ? (box.client_width - box.logo_width) / 2 : 0;
    int y = box.client_height * logo_top_units / about_units_high;
    HDC logo = box.surfaces[about_logo];
    HDC mask = box.surfaces[about_logo_mask];
    // The mask is 1 where the logo is black. ANDed in, its 1 bits take the target's white
    // background colour and keep the dialog, its 0 bits the black text colour and clear it,
    // so that ORing the logo leaves the dialog under the black pixels alone.
    SetBkColor(logo, black);
    BitBlt(mask, 0, 0, box.logo_width, box.logo_height, logo, 0, 0, SRCCOPY);
    SetBkColor(target, white);
    SetTextColor(target, black);
    BitBlt(target, x, y, box.logo_width, box.logo_height, mask, 0, 0, SRCAND);
    BitBlt(target, x, y, box.logo_width, box.logo_height, logo, 0, 0, SRCPAINT);
}

// One hole with its top at film row y, cut off at the film's top and bottom edges.
static void place_hole(int x, int y)
{
    const about_box_state &box = about_box;
    HDC film = box.surfaces[about_film_buffer];
    HDC hole = box.surfaces[about_perforation];
    int width = box.perforation_width;
    int height = box.perforation_height;
    if (y < 0 && y + height > 0)
        BitBlt(film, x, 0, width, y + height, hole, 0, -y, SRCCOPY);
    else if (y + height > box.film_height)
        BitBlt(film, x, y, width, box.film_height - y, hole, 0, 0, SRCCOPY);
    else if (y >= 0)
        BitBlt(film, x, y, width, height, hole, 0, 0, SRCCOPY);
}

// A pack's cell in the film's picture window of the built-in cat's cell size: centred, and
// a cell larger than the window shrunk by the smallest whole factor that fits it.
static void draw_pack_film_cell(const pack_pictures *pictures, int image)
{
    int cell_width = pictures->art.cell_width, cell_height = pictures->art.cell_height;
    int factor = 1;
    while (cell_width / factor > frame_cell_size || cell_height / factor > frame_cell_size)
        factor++;
    int width = cell_width / factor, height = cell_height / factor;
    draw_pack_cell(pictures, about_box.surfaces[about_film_buffer],
                   cat_left + (frame_cell_size - width) / 2, cat_top + (frame_cell_size - height) / 2,
                   width, height, abs(image) - 1, image < 0, 1);
}

// The cell of a signed image number (negative: mirrored) into the film's picture window,
// with the key colour transparent, drawn the way display mode 0 puts the pet on its
// backdrop. The film buffer keeps its default colours, black text on white.
static void draw_cat(int image)
{
    const about_box_state &box = about_box;
    const cat_record *cat = cat_of(box.pet);
    if (cat && cat->pictures) {
        draw_pack_film_cell(cat->pictures, image);
        return;
    }
    draw_keyed_cell(box.surfaces[about_film_buffer], cat_left, cat_top, abs(image) - 1, image < 0,
                    box.surfaces[about_cat_scratch], box.surfaces[about_cat_mask]);
}

void compose_film_strip(void)
{
    const about_box_state &box = about_box;
    BitBlt(box.surfaces[about_film_buffer], 0, 0, box.film_width, box.film_height,
           box.surfaces[about_film], 0, 0, SRCCOPY);
    for (int y = about_film_scroll(box.pet) - hole_pitch; y < box.film_height; y += hole_pitch) {
        place_hole(left_holes_x, y);
        place_hole(right_holes_x, y);
    }
    draw_cat(current_about_image(box.pet));
}

void draw_about_contents(HDC target)
{
    const about_box_state &box = about_box;
    draw_logo(target);
    compose_film_strip();
    if (box.scale <= 1) {
        BitBlt(target, box.film_x, box.film_y, box.film_width, box.film_height,
               box.surfaces[about_film_buffer], 0, 0, SRCCOPY);
        return;
    }
    // The composed pixels are read once GDI has finished writing them.
    GdiFlush();
    enlarge_picture(box.film_pixels, box.film_width, box.film_height, 4, box.scale,
                    box.enlarged_film_pixels);
    BitBlt(target, box.film_x, box.film_y, box.film_width * box.scale,
           box.film_height * box.scale, box.enlarged_film, 0, 0, SRCCOPY);
}
