// The About box with FLTK: a modeless window that opens at most once, with the logo (its
// black transparent), the portrait, the texts and a film strip in which the cat plays a
// random About sequence from its own cells (the sprite sheet, or a pack's sheet) while the
// film's holes scroll upwards, on a timer three halves as long as the pet's tick. At the desktop's DPI the layout and the font
// grow in proportion and the pictures by the pet's whole-number scale, each of their pixels
// an exact block.
#include "linux_ui/ui.h"
#include "linux_ui/ui_toolkit.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Return_Button.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include "behaviour/dialog_scale.h"
#include "behaviour/engine.h"
#include "behaviour/settings_values.h"
#include "resources/resource_ids.h"
#include "linux_common/artwork.h"
#include "linux_ui/ui_widgets.h"

// A unit of the Win32 template is 7/4 pixels across and 2 down at 96 DPI.
static int px_x(int units) { return ui_length(units * 7 / 4); }
static int px_y(int units) { return ui_length(units * 2); }

static const uint32_t key_colour = 0xFFFF00;  // the sprite sheet's transparent yellow
static const uint32_t black = 0x000000;


class film_strip;

// The open box and what it made at opening; none while it is closed. Every tick reuses
// them: nothing is allocated after the opening.
struct about_state {
    pet_state_record *pet;  // whose film plays; none: the holes alone
    Fl_Double_Window *window;
    film_strip *film;
    Fl_RGB_Image *logo;
    Fl_RGB_Image *portrait;
    Fl_Box *logo_box;
    Fl_Box *portrait_box;
    unsigned char *logo_pixels;
    unsigned char *portrait_pixels;
    unsigned char *film_pixels;  // the strip composed off-screen, drawn in one go
    unsigned char *film_enlarged;  // above scale 1: the strip in blocks, as it is drawn
    int scale;                   // the pictures' scale at the desktop's DPI
    double interval;             // seconds per tick
    int first_frame_pending;     // 1 until a draw has shown the sequence's first image
    int has_sequence;
};
static about_state about;

static void put_pixel(unsigned char *rgb, uint32_t colour)
{
    rgb[0] = (unsigned char)(colour >> 16);
    rgb[1] = (unsigned char)(colour >> 8);
    rgb[2] = (unsigned char)colour;
}

// RGB bytes of an image, with the colour `clear` replaced by `background`.
static unsigned char *rgb_copy(const art_image *image, int keyed, uint32_t clear,
                               uint32_t background)
{
    size_t count = (size_t)image->width * (size_t)image->height;
    unsigned char *rgb = (unsigned char *)malloc(count * 3);
    if (!rgb)
        return 0;
    for (size_t i = 0; i < count; i++) {
        uint32_t colour = art_pixel(image, i) & 0xFFFFFF;
        put_pixel(rgb + i * 3, keyed && colour == clear ? background : colour);
    }
    return rgb;
}

// The frame, the holes at the scroll, then the cat of the current image.
static void place_hole(const art_image *frame, const art_image *hole, int x, int y)
{
    for (int row = 0; row < hole->height; row++) {
        int film_row = y + row;
        if (film_row < 0 || film_row >= frame->height)
            continue;
        for (int column = 0; column < hole->width; column++) {
            int film_column = x + column;
            if (film_column < 0 || film_column >= frame->width)
                continue;
            put_pixel(about.film_pixels + ((size_t)film_row * frame->width + film_column) * 3,
                      art_pixel(hole, (size_t)row * hole->width + column));
        }
    }
}

// The cell of a signed one-based image number (negative: mirrored) with the key colour
// transparent; nothing for a number outside the sheet.
static void place_cat(const art_image *frame, int image)
{
    const art_image *sheet = artwork(IDB_SPRITES);
    int columns = sheet ? sheet->width / frame_cell_size : 0;
    int index = abs(image) - 1;
    if (columns <= 0 || index < 0)
        return;
    int column = index % columns;
    int row = index / columns;
    if ((row + 1) * frame_cell_size > sheet->height)
        return;
    for (int y = 0; y < frame_cell_size; y++) {
        int film_row = cat_top + y;
        if (film_row >= frame->height)
            break;
        size_t source = (size_t)(row * frame_cell_size + y) * sheet->width + column * frame_cell_size;
        for (int x = 0; x < frame_cell_size; x++) {
            int film_column = cat_left + x;
            if (film_column >= frame->width)
                break;
            uint32_t colour =
                art_pixel(sheet, source + (size_t)(image < 0 ? frame_cell_size - 1 - x : x)) & 0xFFFFFF;
            if (colour != key_colour)
                put_pixel(about.film_pixels + ((size_t)film_row * frame->width + film_column) * 3,
                          colour);
        }
    }
}

// A pack's cell of a signed one-based image number, centred in the frame's window for the
// cat; one bigger than the window is shrunk by the smallest whole number that fits it, a
// pixel of each block standing for the block.
static void place_pack_cell(const art_image *frame, const pet_art_record *art, int image)
{
    int cell = abs(image) - 1;
    if (cell < 0 || cell >= art->cells || art->cell_width <= 0 || art->cell_height <= 0)
        return;
    int shrink = 1;
    while (art->cell_width / shrink > frame_cell_size || art->cell_height / shrink > frame_cell_size)
        shrink++;
    int width = art->cell_width / shrink;
    int height = art->cell_height / shrink;
    int left = cat_left + (frame_cell_size - width) / 2;
    int top = cat_top + (frame_cell_size - height) / 2;
    for (int y = 0; y < height && top + y < frame->height; y++) {
        int source_y = y * shrink + shrink / 2;
        for (int x = 0; x < width && left + x < frame->width; x++) {
            int source_x = x * shrink + shrink / 2;
            if (image < 0)
                source_x = art->cell_width - 1 - source_x;
            uint32_t colour;
            if (pack_art_pixel(art, cell, source_x, source_y, &colour))
                put_pixel(about.film_pixels + ((size_t)(top + y) * frame->width + left + x) * 3,
                          colour);
        }
    }
}

static void compose_film_strip(void)
{
    const art_image *frame = artwork(IDB_FILM_FRAME);
    const art_image *hole = artwork(IDB_PERFORATION);
    for (size_t i = 0; i < (size_t)frame->width * frame->height; i++)
        put_pixel(about.film_pixels + i * 3, art_pixel(frame, i));
    int scroll = about.pet ? about_film_scroll(about.pet) : 0;
    for (int y = scroll - hole_pitch; y < frame->height; y += hole_pitch) {
        place_hole(frame, hole, left_holes_x, y);
        place_hole(frame, hole, right_holes_x, y);
    }
    if (about.has_sequence) {
        pet_art_record art = pet_art(about.pet);
        if (art.rgba)
            place_pack_cell(frame, &art, current_about_image(about.pet));
        else
            place_cat(frame, current_about_image(about.pet));
    }
}

class film_strip : public Fl_Widget {
public:
    film_strip(int x, int y, int w, int h) : Fl_Widget(x, y, w, h) {}
    void draw()
    {
        compose_film_strip();
        const unsigned char *shown = about.film_pixels;
        if (about.scale > 1) {
            const art_image *frame = artwork(IDB_FILM_FRAME);
            enlarge_picture(about.film_pixels, frame->width, frame->height, 3, about.scale,
                            about.film_enlarged);
            shown = about.film_enlarged;
        }
        fl_draw_image(shown, x(), y(), w(), h(), 3);
        about.first_frame_pending = 0;
    }
};

static void tick(void *)
{
    // A sequence's first image stays until a draw has shown it.
    // Without a sequence the holes still scroll; nothing plays.
    if (about.pet)
        about_tick(about.pet, !about.has_sequence || about.first_frame_pending);
    about.film->redraw();
    Fl::repeat_timeout(about.interval, tick);
}

static void release(void)
{
    Fl::remove_timeout(tick);
    if (about.window) {
        about.window->hide();
        Fl::delete_widget(about.window);
    }
    // The boxes that showed the images go with the window, later: they let go of them first.
    if (about.logo_box)
        about.logo_box->image(0);
    if (about.portrait_box)
        about.portrait_box->image(0);
    delete about.logo;
    delete about.portrait;
    free(about.logo_pixels);
    free(about.portrait_pixels);
    free(about.film_pixels);
    free(about.film_enlarged);
    memset(&about, 0, sizeof about);
}

static void close_box(Fl_Widget *, void *) { release(); }

static Fl_Box *make_text(const char *text, int left, int top, int width, int height)
{
    Fl_Box *box = new Fl_Box(px_x(left), px_y(top), px_x(width), px_y(height), text);
    box->labelsize(ui_text_size);
    box->align(FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_INSIDE);
    return box;
}

// An RGB picture of width by height at the box's scale: the same block when the scale is 1,
// else a new one in exact blocks, the old one freed. None when there is no memory.
static unsigned char *at_scale(unsigned char *rgb, const art_image *image)
{
    if (!rgb || about.scale == 1)
        return rgb;
    int scale = about.scale;
    unsigned char *enlarged =
        (unsigned char *)malloc((size_t)image->width * scale * image->height * scale * 3);
    if (enlarged)
        enlarge_picture(rgb, image->width, image->height, 3, scale, enlarged);
    free(rgb);
    return enlarged;
}

// 1 when every picture exists and its copies are made.
static int make_pictures(uint32_t background)
{
    const art_image *logo = artwork(IDB_LOGO);
    const art_image *portrait = artwork(IDB_PORTRAIT);
    const art_image *frame = artwork(IDB_FILM_FRAME);
    if (!logo || !portrait || !frame || !artwork(IDB_PERFORATION))
        return 0;
    int scale = about.scale;
    // The logo's black shows the dialog through it: blended here once, as the dialog's
    // colour never changes under it.
    about.logo_pixels = at_scale(rgb_copy(logo, 1, black, background), logo);
    about.portrait_pixels = at_scale(rgb_copy(portrait, 0, 0, 0), portrait);
    size_t film_bytes = (size_t)frame->width * frame->height * 3;
    about.film_pixels = (unsigned char *)malloc(film_bytes);
    if (scale > 1)
        about.film_enlarged = (unsigned char *)malloc(film_bytes * scale * scale);
    if (!about.logo_pixels || !about.portrait_pixels || !about.film_pixels ||
        (scale > 1 && !about.film_enlarged))
        return 0;
    about.logo =
        new Fl_RGB_Image(about.logo_pixels, logo->width * scale, logo->height * scale, 3);
    about.portrait = new Fl_RGB_Image(about.portrait_pixels, portrait->width * scale,
                                      portrait->height * scale, 3);
    return 1;
}

static void build_box(pet_state_record *pet)
{
    about.scale = dialog_picture_scale(ui_dpi());
    int scale = about.scale;
    int width = px_x(about_units_wide);
    int height = px_y(about_units_high);
    Fl_Double_Window *window = new Fl_Double_Window(width, height, "About Moony Paws");
    about.window = window;
    about.pet = pet;
    unsigned char r = 0, g = 0, b = 0;
    Fl::get_color(window->color(), r, g, b);
    if (!make_pictures((uint32_t)r << 16 | (uint32_t)g << 8 | b)) {
        window->end();
        release();
        ui_message("Fail to load bitmap image", 0);
        return;
    }

    new ui_group_frame(px_x(4), px_y(0), px_x(212), px_y(146), "");
    const art_image *logo = artwork(IDB_LOGO);
    int logo_width = logo->width * scale;
    int logo_x = logo_width <= width ? (width - logo_width) / 2 : 0;
    Fl_Box *logo_box = new Fl_Box(logo_x, height * logo_top_units / about_units_high,
                                  logo_width, logo->height * scale);
    logo_box->image(about.logo);
    about.logo_box = logo_box;
    const art_image *portrait = artwork(IDB_PORTRAIT);
    Fl_Box *portrait_box =
        new Fl_Box(px_x(12), px_y(58), portrait->width * scale, portrait->height * scale);
    portrait_box->image(about.portrait);
    about.portrait_box = portrait_box;

    make_text("Moony Paws", 76, 58, 73, 8);
    make_text("A cat for your desktop", 76, 76, 73, 8);
    make_text("I sit, walk, climb and nap.\nCarry me with the mouse;\nright-click me for options.",
              76, 93, 117, 26);

    const art_image *frame = artwork(IDB_FILM_FRAME);
    about.film = new film_strip(film_left_units * width / about_units_wide,
                                film_top_units * height / about_units_high,
                                frame->width * scale, frame->height * scale);

    Fl_Return_Button *ok = new Fl_Return_Button(px_x(85), px_y(124), px_x(50), px_y(14), "OK");
    ok->labelsize(ui_text_size);
    ok->callback(close_box);
    window->end();
    window->callback(close_box);  // the close box and Escape

    // A script without About sequences shows its first cell.
    about.has_sequence = about.pet != 0;
    if (about.has_sequence)
        pick_about_sequence(about.pet);
    about.first_frame_pending = 1;
    about.interval = about_interval_for(current_settings.timer) / 1000.0;
    Fl::add_timeout(about.interval, tick);
    ui_centre_window(window);
    window->show();
}

void ui_open_about_box(pet_state_record *pet)
{
    if (about.window)
        return;
    ui_open_toolkit();
    ui_follow_dpi();
    ui_fit_dpi(about_units_wide * 7 / 4, about_units_high * 2);  // px_x, px_y at 96 DPI
    build_box(pet);
}

int ui_about_box_open(void) { return about.window != 0; }
