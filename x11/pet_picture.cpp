// A cat's frame on the server: composed from the sprite sheet or its pack's (over the
// captured backdrop in mode 0, clear around the cat on a visual with alpha), put as a
// picture, which mode 1 keeps per cell once for all the cats of one art and size, and shown
// as the window's background pixmap.
#include "x11/pet_picture.h"

#include <stdlib.h>
#include <string.h>

#include <X11/Xutil.h>

#include "behaviour/engine.h"
#include "behaviour/settings_values.h"
#include "linux_common/artwork.h"
#include "resources/resource_ids.h"

static_assert((int)sheet_image_count <= (int)max_kept_cells, "mode 1 keeps every built-in cell");

static const art_image *sprites;

// Pictures on the server. Mode 1 keeps each cell's picture, as drawn and mirrored, from its
// first showing on, within a budget (all 216 fit at 96 DPI), once for all the cats, so that
// a change of frame sends a few bytes instead of the frame's pixels; otherwise, and in
// modes 0 and 2, which keep nothing, the frame is composed again into the cat's scratch
// picture.
enum { kept_pictures_budget = 2 * 1024 * 1024 };  // bytes of pixels on the server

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

static unsigned long visual_pixel(const x11_cat *cat, uint32_t rgb)
{
    if (cat->direct_pixels)
        return rgb;
    XColor colour;
    colour.red = (unsigned short)(((rgb >> 16) & 0xff) * 257);
    colour.green = (unsigned short)(((rgb >> 8) & 0xff) * 257);
    colour.blue = (unsigned short)((rgb & 0xff) * 257);
    colour.flags = DoRed | DoGreen | DoBlue;
    Visual *visual = x11.visual;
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

// A pixel of a pack's cell, as drawn or mirrored; the key colour outside the silhouette
// (a pack may draw with that colour itself, so inside says which it is).
static uint32_t pack_cell_pixel(const pet_art_record *art, int image, int mirrored, int cx,
                                int cy, int *inside)
{
    uint32_t rgb = 0;
    *inside = pack_art_pixel(art, image, mirrored ? art->cell_width - 1 - cx : cx, cy, &rgb);
    return *inside ? rgb : key_colour;
}

// The frame: the cell, every sprite pixel an s by s block; in mode 0 its key colour (outside
// a pack's silhouette) shows the backdrop.
static void compose_frame(x11_cat *cat, const pet_view_record *view)
{
    int width = cat->picture_width;
    int height = cat->picture_height;
    pet_art_record art = pet_art(cat->pet);
    int scale;
    if (art.rgba) {
        scale = width / art.cell_width;
        if (view->cell < 0 || view->cell >= art.cells || scale < 1)
            return;
    } else {
        scale = width / frame_cell_size;
        if (!sprites || sprites->width < frame_cell_size || view->cell < 0 || scale < 1)
            return;
    }
    int alpha_window = x11.alpha_colormap != None;
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            int inside;
            uint32_t pixel;
            if (art.rgba) {
                pixel = pack_cell_pixel(&art, view->cell, view->mirrored, x / scale, y / scale,
                                        &inside);
            } else {
                pixel = cell_pixel(view->cell, view->mirrored, x / scale, y / scale);
                inside = pixel != key_colour;
            }
            if (current_settings.mode == 0 && !inside)
                pixel = cat->backdrop[(size_t)y * (size_t)width + (size_t)x];
            else if (alpha_window)
                pixel = inside ? 0xff000000u | pixel : 0;
            if (cat->direct_pixels)
                cat->frame_pixels[(size_t)y * (size_t)width + (size_t)x] = pixel;
            else
                XPutPixel(cat->frame_image, x, y, visual_pixel(cat, pixel));
        }
    }
}

// ---- mode 0 backdrop

static uint32_t rgb_of(const x11_cat *cat, XImage *image, int x, int y)
{
    unsigned long pixel = XGetPixel(image, x, y);
    if (cat->direct_pixels)
        return (uint32_t)(pixel & 0xffffff);
    Visual *visual = DefaultVisual(x11.display, DefaultScreen(x11.display));  // the root's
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

// What the screen shows at the cat's place; the root's image includes the windows on it.
static void capture_into(x11_cat *cat, uint32_t *target)
{
    int width = cat->picture_width;
    int height = cat->picture_height;
    pet_view_record view = pet_view(cat->pet);
    XImage *screen = XGetImage(x11.display, x11.root, view.x, view.y, (unsigned)width,
                               (unsigned)height, AllPlanes, ZPixmap);
    if (!screen)
        return;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            target[(size_t)y * (size_t)width + (size_t)x] = rgb_of(cat, screen, x, y);
    XDestroyImage(screen);
}

// With the window still at the old place (old_x, old_y in screen pixels) the capture shows
// the cat itself where the old and new places overlap; that part comes from the old backdrop.
void recapture_backdrop(x11_cat *cat, int32_t old_x, int32_t old_y)
{
    if (!cat->backdrop)
        return;
    int width = cat->picture_width;
    int height = cat->picture_height;
    memcpy(cat->old_backdrop, cat->backdrop, (size_t)width * (size_t)height * sizeof(uint32_t));
    capture_into(cat, cat->backdrop);
    pet_view_record view = pet_view(cat->pet);
    // Across and down apart: a pack's window need not be square.
    backdrop_overlap across, down;
    if (!backdrop_shift(old_x, 0, view.x, 0, width, &across) ||
        !backdrop_shift(0, old_y, 0, view.y, height, &down))
        return;
    for (int y = down.top; y < down.top + down.height; y++)
        memcpy(&cat->backdrop[(size_t)y * (size_t)width + (size_t)across.left],
               &cat->old_backdrop[(size_t)(y + down.shift_y) * (size_t)width +
                                  (size_t)(across.left + across.shift_x)],
               (size_t)across.width * sizeof(uint32_t));
}

void platform_capture_backdrop(pet_state_record *pet, int32_t old_x, int32_t old_y)
{
    recapture_backdrop(cat_of(pet), old_x, old_y);
}

// Mode 1's kept pictures of other art or at a new size: those of the old ones go.
static void keep_pictures_of(const uint8_t *art, int32_t width, int32_t height)
{
    x11_kept_pictures *kept = &x11.kept_pictures;
    if (kept->art == art && kept->width == width && kept->height == height)
        return;
    for (int i = 0; i < max_kept_cells * 2; i++)
        if (kept->cells[i])
            XFreePixmap(x11.display, kept->cells[i]);
    memset(kept, 0, sizeof *kept);
    kept->art = art;
    kept->width = width;
    kept->height = height;
}

int make_pictures(x11_cat *cat)
{
    sprites = artwork(IDB_SPRITES);
    Visual *visual = x11.visual;
    if (!x11.gc)
        x11.gc = XCreateGC(x11.display, cat->window, 0, 0);
    pet_view_record view = pet_view(cat->pet);
    int width = view.width;
    int height = view.height;
    cat->picture_width = width;
    cat->picture_height = height;
    cat->scratch_picture = XCreatePixmap(x11.display, cat->window, (unsigned)width,
                                         (unsigned)height, (unsigned)x11.depth);
    size_t pixels = (size_t)width * (size_t)height;
    cat->frame_pixels = (uint32_t *)calloc(pixels, sizeof(uint32_t));
    if (current_settings.mode == 0) {
        cat->backdrop = (uint32_t *)calloc(pixels, sizeof(uint32_t));
        cat->old_backdrop = (uint32_t *)calloc(pixels, sizeof(uint32_t));
        if (!cat->backdrop || !cat->old_backdrop)
            return 0;
    }
    if (cat->frame_pixels)
        cat->frame_image = XCreateImage(x11.display, visual, (unsigned)x11.depth, ZPixmap, 0,
                                        (char *)cat->frame_pixels, (unsigned)width,
                                        (unsigned)height, 32, 0);
    if (!cat->frame_pixels || !cat->frame_image)
        return 0;
    cat->direct_pixels = cat->frame_image->bits_per_pixel == 32 && visual->red_mask == 0xff0000 &&
                         visual->green_mask == 0xff00 && visual->blue_mask == 0xff;
    if (cat->direct_pixels) {
        // The buffer holds native uint32 values; Xlib swaps them for a server of the other order.
        uint32_t probe = 1;
        cat->frame_image->byte_order = *(unsigned char *)&probe == 1 ? LSBFirst : MSBFirst;
    }
    if (current_settings.mode == 1)
        keep_pictures_of(pet_art(cat->pet).rgba, width, height);
    return 1;
}

void free_pictures(x11_cat *cat)
{
    if (cat->frame_image) {
        cat->frame_image->data = 0;  // the buffer is ours, freed below
        XDestroyImage(cat->frame_image);
        cat->frame_image = 0;
    }
    if (cat->scratch_picture)
        XFreePixmap(x11.display, cat->scratch_picture);
    cat->scratch_picture = 0;
    free(cat->frame_pixels);
    free(cat->backdrop);
    free(cat->old_backdrop);
    cat->frame_pixels = cat->backdrop = cat->old_backdrop = 0;
}

void free_shared_pictures(void)
{
    keep_pictures_of(0, 0, 0);
    if (x11.gc)
        XFreeGC(x11.display, x11.gc);
    x11.gc = 0;
}

// The current frame's picture on the server, kept or composed afresh.
static Pixmap frame_picture(x11_cat *cat)
{
    pet_view_record view = pet_view(cat->pet);
    pet_art_record art = pet_art(cat->pet);
    int width = cat->picture_width;
    int height = cat->picture_height;
    size_t bytes = (size_t)width * (size_t)height * 4;
    int cells = art.rgba ? art.cells : sheet_image_count;
    x11_kept_pictures *shared = &x11.kept_pictures;
    Pixmap *kept = 0;
    if (current_settings.mode == 1 && shared->art == art.rgba && shared->width == width &&
        shared->height == height && view.cell >= 0 && view.cell < cells &&
        view.cell < max_kept_cells) {
        kept = &shared->cells[view.cell * 2 + (view.mirrored ? 1 : 0)];
        if (*kept)
            return *kept;
        if (shared->bytes + bytes > kept_pictures_budget)
            kept = 0;
    }
    compose_frame(cat, &view);
    Pixmap target = cat->scratch_picture;
    if (kept) {
        // On the root, so that it outlives the window it was first shown in.
        *kept = XCreatePixmap(x11.display, x11.root, (unsigned)width, (unsigned)height,
                              (unsigned)x11.depth);
        shared->bytes += bytes;
        target = *kept;
    }
    XPutImage(x11.display, target, x11.gc, cat->frame_image, 0, 0, 0, 0, (unsigned)width,
              (unsigned)height);
    return target;
}

void set_frame_picture(x11_cat *cat)
{
    XSetWindowBackgroundPixmap(x11.display, cat->window, frame_picture(cat));
}

void capture_backdrop(x11_cat *cat)
{
    if (cat->backdrop)
        capture_into(cat, cat->backdrop);
}

void platform_set_picture(pet_state_record *pet) { set_frame_picture(cat_of(pet)); }
