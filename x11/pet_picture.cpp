// The pet's frame on the server: composed from the sprite sheet (over the captured backdrop
// in mode 0, clear around the cat on a visual with alpha), put as a picture, which mode 1
// keeps per cell, and shown as the window's background pixmap.
#include "x11/pet_picture.h"

#include <stdlib.h>
#include <string.h>

#include <X11/Xutil.h>

#include "behaviour/pet_state.h"
#include "behaviour/placement.h"
#include "behaviour/platform.h"
#include "behaviour/settings_values.h"
#include "linux_common/artwork.h"
#include "resources/resource_ids.h"
#include "x11/desktop.h"
#include "x11/pet_window.h"

static GC pet_gc;                 // freed with the window
static Visual *pet_visual;        // the window's
static int window_depth;
static int alpha_window;          // 1: the frame's clear pixels are transparent
static XImage *frame_image;       // its data is frame_pixels
static uint32_t *frame_pixels;    // size by size 0x00RRGGBB, or the visual's pixels
static uint32_t *backdrop;        // mode 0: size by size, what lies under the window
static uint32_t *old_backdrop;    // mode 0: scratch for the recapture
static int direct_pixels;         // 1: the visual takes 0x00RRGGBB as it stands
static const art_image *sprites;

// Pictures on the server. Mode 1 keeps each cell's picture, as drawn and mirrored, from its
// first showing on, within a budget (all 216 fit at 96 DPI), so that a change of frame sends
// a few bytes instead of the frame's pixels; otherwise, and in modes 0 and 2, which keep
// nothing, the frame is composed again into the one scratch picture.
enum { kept_pictures_budget = 2 * 1024 * 1024 };  // bytes of pixels on the server
static Pixmap *kept_pictures;   // mode 1: image_count * 2, None until first shown
static size_t kept_pictures_bytes;
static Pixmap scratch_picture;  // freed with the window

static const uint32_t key_colour = 0xffff00;

// ---- pixels

// Where a TrueColor visual's channel mask starts: the number of zero bits below it.
static int mask_shift(unsigned long mask)
{
    int shift = 0;
    while (!((mask >> shift) & 1))
        shift++;
    return shift;
}

static unsigned long visual_pixel(uint32_t rgb)
{
    if (direct_pixels)
        return rgb;
    XColor colour;
    colour.red = (unsigned short)(((rgb >> 16) & 0xff) * 257);
    colour.green = (unsigned short)(((rgb >> 8) & 0xff) * 257);
    colour.blue = (unsigned short)((rgb & 0xff) * 257);
    colour.flags = DoRed | DoGreen | DoBlue;
    Visual *visual = pet_visual;
    // TrueColor: place each channel by the visual's masks.
    unsigned long pixel = 0;
    unsigned long masks[3] = {visual->red_mask, visual->green_mask, visual->blue_mask};
    unsigned short values[3] = {colour.red, colour.green, colour.blue};
    for (int c = 0; c < 3; c++) {
        unsigned long mask = masks[c];
        if (!mask)
            continue;
        int shift = mask_shift(mask);
        int bits = 0;
        while ((mask >> (shift + bits)) & 1)
            bits++;
        pixel |= ((unsigned long)(values[c] >> (16 - bits)) << shift) & mask;
    }
    return pixel;
}

static uint32_t cell_pixel(int image, int mirrored, int cx, int cy)
{
    int columns = sprites->width / frame_cell_size;
    int column = image % columns;
    int row = image / columns;
    int x = column * frame_cell_size + (mirrored ? frame_cell_size - 1 - cx : cx);
    int y = row * frame_cell_size + cy;
    if (x >= sprites->width || y >= sprites->height)
        return key_colour;
    return art_pixel(sprites, (size_t)y * (size_t)sprites->width + (size_t)x);
}

// The frame: the cell, every sprite pixel an s by s block; in mode 0 its key colour shows
// the backdrop.
static void compose_frame(void)
{
    int size = pet_window_size();
    int scale = size / frame_cell_size;
    if (!sprites || sprites->width < frame_cell_size || pet_state->draw_image < 0)
        return;
    for (int y = 0; y < size; y++) {
        for (int x = 0; x < size; x++) {
            uint32_t pixel = cell_pixel(pet_state->draw_image, pet_state->draw_mirrored, x / scale, y / scale);
            if (current_settings.mode == 0 && pixel == key_colour)
                pixel = backdrop[(size_t)y * (size_t)size + (size_t)x];
            else if (alpha_window)
                pixel = pixel == key_colour ? 0 : 0xff000000u | pixel;
            if (direct_pixels)
                frame_pixels[(size_t)y * (size_t)size + (size_t)x] = pixel;
            else
                XPutPixel(frame_image, x, y, visual_pixel(pixel));
        }
    }
}

// ---- mode 0 backdrop

static uint32_t rgb_of(XImage *image, int x, int y)
{
    unsigned long pixel = XGetPixel(image, x, y);
    if (direct_pixels)
        return (uint32_t)(pixel & 0xffffff);
    Visual *visual = DefaultVisual(display, DefaultScreen(display));  // the root's
    unsigned long masks[3] = {visual->red_mask, visual->green_mask, visual->blue_mask};
    uint32_t rgb = 0;
    for (int c = 0; c < 3; c++) {
        unsigned long mask = masks[c];
        if (!mask)
            continue;
        int shift = mask_shift(mask);
        unsigned long value = (pixel & mask) >> shift;
        unsigned long top = mask >> shift;
        rgb |= (uint32_t)(value * 255 / top) << (16 - 8 * c);
    }
    return rgb;
}

// What the screen shows at the pet's place; the root's image includes the windows on it.
static void capture_into(uint32_t *target)
{
    int size = pet_window_size();
    XImage *screen = XGetImage(display, root_window, pet_screen_x(), pet_screen_y(),
                               (unsigned)size, (unsigned)size, AllPlanes, ZPixmap);
    if (!screen)
        return;
    for (int y = 0; y < size; y++)
        for (int x = 0; x < size; x++)
            target[(size_t)y * (size_t)size + (size_t)x] = rgb_of(screen, x, y);
    XDestroyImage(screen);
}

// With the window still at the old place (old_x, old_y in screen pixels) the capture shows
// the pet itself where the old and new places overlap; that part comes from the old backdrop.
void platform_capture_backdrop(int32_t old_x, int32_t old_y)
{
    if (!backdrop)
        return;
    int size = pet_window_size();
    memcpy(old_backdrop, backdrop, (size_t)size * (size_t)size * sizeof(uint32_t));
    capture_into(backdrop);
    backdrop_overlap keep;
    if (!backdrop_shift(old_x, old_y, pet_screen_x(), pet_screen_y(), size, &keep))
        return;
    for (int y = keep.top; y < keep.top + keep.height; y++)
        memcpy(&backdrop[(size_t)y * (size_t)size + (size_t)keep.left],
               &old_backdrop[(size_t)(y + keep.shift_y) * (size_t)size +
                             (size_t)(keep.left + keep.shift_x)],
               (size_t)keep.width * sizeof(uint32_t));
}

int make_pictures(Visual *visual, int depth, int alpha)
{
    sprites = artwork(IDB_SPRITES);
    pet_visual = visual;
    window_depth = depth;
    alpha_window = alpha;
    if (!pet_gc)
        pet_gc = XCreateGC(display, pet_window, 0, 0);
    int size = pet_window_size();
    scratch_picture = XCreatePixmap(display, pet_window, (unsigned)size, (unsigned)size,
                                    (unsigned)window_depth);
    frame_pixels = (uint32_t *)calloc((size_t)size * (size_t)size, sizeof(uint32_t));
    backdrop = (uint32_t *)calloc((size_t)size * (size_t)size, sizeof(uint32_t));
    old_backdrop = (uint32_t *)calloc((size_t)size * (size_t)size, sizeof(uint32_t));
    if (frame_pixels)
        frame_image = XCreateImage(display, visual, (unsigned)window_depth, ZPixmap, 0,
                                   (char *)frame_pixels, (unsigned)size, (unsigned)size, 32, 0);
    if (!frame_pixels || !backdrop || !old_backdrop || !frame_image)
        return 0;
    direct_pixels = frame_image->bits_per_pixel == 32 && visual->red_mask == 0xff0000 &&
                    visual->green_mask == 0xff00 && visual->blue_mask == 0xff;
    if (direct_pixels) {
        // The buffer holds native uint32 values; Xlib swaps them for a server of the other order.
        uint32_t probe = 1;
        frame_image->byte_order = *(unsigned char *)&probe == 1 ? LSBFirst : MSBFirst;
    }
    if (current_settings.mode == 1) {
        kept_pictures = (Pixmap *)calloc((size_t)pet_state->image_count * 2, sizeof(Pixmap));
        if (!kept_pictures)
            return 0;
    }
    return 1;
}

void free_pictures(void)
{
    if (frame_image) {
        frame_image->data = 0;  // the buffer is ours, freed below
        XDestroyImage(frame_image);
        frame_image = 0;
    }
    if (scratch_picture)
        XFreePixmap(display, scratch_picture);
    scratch_picture = 0;
    for (int i = 0; kept_pictures && i < pet_state->image_count * 2; i++)
        if (kept_pictures[i])
            XFreePixmap(display, kept_pictures[i]);
    free(kept_pictures);
    kept_pictures = 0;
    kept_pictures_bytes = 0;
    free(frame_pixels);
    free(backdrop);
    free(old_backdrop);
    frame_pixels = backdrop = old_backdrop = 0;
}

void forget_pictures(void)
{
    free_pictures();
    if (pet_gc)
        XFreeGC(display, pet_gc);
    pet_gc = 0;
}

// The current frame's picture on the server, kept or composed afresh.
static Pixmap frame_picture(void)
{
    int size = pet_window_size();
    size_t bytes = (size_t)size * (size_t)size * 4;
    Pixmap *kept = 0;
    if (kept_pictures && pet_state->draw_image >= 0 && pet_state->draw_image < pet_state->image_count) {
        kept = &kept_pictures[pet_state->draw_image * 2 + (pet_state->draw_mirrored ? 1 : 0)];
        if (*kept)
            return *kept;
        if (kept_pictures_bytes + bytes > kept_pictures_budget)
            kept = 0;
    }
    compose_frame();
    Pixmap target = scratch_picture;
    if (kept) {
        *kept = XCreatePixmap(display, pet_window, (unsigned)size, (unsigned)size,
                              (unsigned)window_depth);
        kept_pictures_bytes += bytes;
        target = *kept;
    }
    XPutImage(display, target, pet_gc, frame_image, 0, 0, 0, 0, (unsigned)size, (unsigned)size);
    return target;
}

void set_frame_picture(void)
{
    XSetWindowBackgroundPixmap(display, pet_window, frame_picture());
}

void capture_backdrop(void)
{
    if (backdrop)
        capture_into(backdrop);
}

void platform_set_picture(void) { set_frame_picture(); }
