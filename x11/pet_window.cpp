// The pet window: creation, its shape from the silhouette, the frame drawn from the sprite
// sheet (over the captured backdrop in mode 0), and the move. The frame's picture is the
// window's background pixmap, so the server repaints whatever gets uncovered by itself.
// On Xwayland, whose compositor may draw an X window's whole rectangle whatever its shape
// (sway does, in black), modes 1 and 2 draw on a visual with alpha, clear outside the cat.
#include "x11/pet_window.h"

#include <stdlib.h>
#include <string.h>

#include <X11/Xcursor/Xcursor.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

#include "behaviour/pet_state.h"
#include "behaviour/placement.h"
#include "behaviour/platform.h"
#include "behaviour/settings_values.h"
#include "behaviour/silhouette_strips.h"
#include "resources/resource_ids.h"
#include "linux_common/artwork.h"
#include "x11/desktop.h"

Window pet_window;

static GC pet_gc;                 // freed with the window
static Visual *pet_visual;        // the default one, or the alpha one on Xwayland
static int window_depth;
static Colormap alpha_colormap;   // the alpha visual's, freed with the window; else None
static int alpha_window;          // 1: the frame's clear pixels are transparent
static XImage *frame_image;       // its data is frame_pixels
static uint32_t *frame_pixels;    // size by size 0x00RRGGBB, or the visual's pixels
static uint32_t *backdrop;        // mode 0: size by size, what lies under the window
static uint32_t *old_backdrop;    // mode 0: scratch for the recapture
static int direct_pixels;         // 1: the visual takes 0x00RRGGBB as it stands
static Cursor cat_cursor;         // freed with the window
static Cursor grab_cursor;
static const art_image *sprites;
static const art_image *silhouette;

// Shapes: one list of rectangles per cell and mirroring; mode 1 builds them all at once,
// packed one after another (a list is mostly far shorter than the most it may hold).
static XRectangle *shape_rects;    // mode 1: image_count * 2 lists, list i at shape_starts[i]
static size_t *shape_starts;
static int *shape_counts;
static XRectangle mode2_rects[max_shape_strips];

// Pictures on the server. Mode 1 keeps each cell's picture, as drawn and mirrored, from its
// first showing on, within a budget (all 216 fit at 96 DPI), so that a change of frame sends
// a few bytes instead of the frame's pixels; otherwise, and in modes 0 and 2, which keep
// nothing, the frame is composed again into the one scratch picture.
enum { kept_pictures_budget = 2 * 1024 * 1024 };  // bytes of pixels on the server
static Pixmap *kept_pictures;   // mode 1: image_count * 2, None until first shown
static size_t kept_pictures_bytes;
static Pixmap scratch_picture;  // freed with the window

static const uint32_t key_colour = 0xffff00;

static int is_silhouette_pixel(const void *, int32_t px, int32_t py)
{
    return art_pixel(silhouette, (size_t)py * (size_t)silhouette->width + (size_t)px) != 0;
}

// The cell's silhouette strips as X rectangles.
static int build_shape(int index, int mirrored, XRectangle *rects)
{
    if (!silhouette)
        return 0;
    silhouette_mask mask = {(int32_t)silhouette->width, (int32_t)silhouette->height,
                            (int32_t)silhouette->width / frame_cell_size, is_silhouette_pixel,
                            NULL};
    static shape_strip strips[max_shape_strips];
    int count = silhouette_strips(&mask, index, mirrored, pet_window_size() / frame_cell_size,
                                  strips, max_shape_strips);
    for (int k = 0; k < count; k++) {
        XRectangle rect = {(short)strips[k].left, (short)strips[k].top,
                           (unsigned short)strips[k].width, (unsigned short)strips[k].height};
        rects[k] = rect;
    }
    return count;
}

// A list is built in mode2_rects, then copied to the end of the packed ones.
static int precompute_shapes(void)
{
    int lists = pet_state->image_count * 2;
    shape_starts = (size_t *)calloc((size_t)lists, sizeof(size_t));
    shape_counts = (int *)calloc((size_t)lists, sizeof(int));
    if (!shape_starts || !shape_counts)
        return 0;
    size_t used = 0;
    size_t capacity = 0;
    for (int i = 0; i < lists; i++) {
        int count = build_shape(i / 2, i % 2, mode2_rects);
        if (used + (size_t)count > capacity) {
            size_t wanted = capacity ? capacity * 2 : 4096;
            while (used + (size_t)count > wanted)
                wanted *= 2;
            XRectangle *grown = (XRectangle *)realloc(shape_rects, wanted * sizeof(XRectangle));
            if (!grown)
                return 0;
            shape_rects = grown;
            capacity = wanted;
        }
        if (count > 0)
            memcpy(shape_rects + used, mode2_rects, (size_t)count * sizeof(XRectangle));
        shape_starts[i] = used;
        shape_counts[i] = count;
        used += (size_t)count;
    }
    return 1;
}

static void apply_shape(void)
{
    if (current_settings.mode == 0)
        return;
    const XRectangle *rects = mode2_rects;
    int count;
    if (current_settings.mode == 1 && shape_counts && pet_state->draw_image >= 0 &&
        pet_state->draw_image < pet_state->image_count) {
        int list = pet_state->draw_image * 2 + (pet_state->draw_mirrored ? 1 : 0);
        rects = shape_rects ? shape_rects + shape_starts[list] : mode2_rects;
        count = shape_counts[list];
    } else {
        count = build_shape(pet_state->draw_image, pet_state->draw_mirrored, mode2_rects);
    }
    XShapeCombineRectangles(display, pet_window, ShapeBounding, 0, 0, (XRectangle *)rects, count,
                            ShapeSet, Unsorted);
}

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
static void capture_backdrop(uint32_t *target)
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
    capture_backdrop(backdrop);
    backdrop_overlap keep;
    if (!backdrop_shift(old_x, old_y, pet_screen_x(), pet_screen_y(), size, &keep))
        return;
    for (int y = keep.top; y < keep.top + keep.height; y++)
        memcpy(&backdrop[(size_t)y * (size_t)size + (size_t)keep.left],
               &old_backdrop[(size_t)(y + keep.shift_y) * (size_t)size +
                             (size_t)(keep.left + keep.shift_x)],
               (size_t)keep.width * sizeof(uint32_t));
}

// ---- cursors

static Cursor load_cursor(int resource_id, unsigned int fallback_shape)
{
    const art_cursor *art = artwork_cursor(resource_id);
    if (art) {
        XcursorImage *image = XcursorImageCreate(art->image.width, art->image.height);
        if (image) {
            image->xhot = (XcursorDim)art->hot_x;
            image->yhot = (XcursorDim)art->hot_y;
            for (int i = 0; i < art->image.width * art->image.height; i++)
                image->pixels[i] = art->image.pixels[i];
            Cursor cursor = XcursorImageLoadCursor(display, image);
            XcursorImageDestroy(image);
            if (cursor)
                return cursor;
        }
    }
    return XCreateFontCursor(display, fallback_shape);
}

void set_pet_cursor(int dragging_now)
{
    XDefineCursor(display, pet_window, dragging_now ? grab_cursor : cat_cursor);
}

// ---- the window

// What is drawn at the window's size: the frame and backdrop buffers, the image over the
// frame buffer, the scratch picture, and in mode 1 the kept pictures and the shapes.
static int make_surfaces(void)
{
    Visual *visual = pet_visual;
    int size = pet_window_size();
    scratch_picture = XCreatePixmap(display, pet_window, (unsigned)size, (unsigned)size,
                                    (unsigned)window_depth);
    frame_pixels = (uint32_t *)calloc((size_t)size * (size_t)size, sizeof(uint32_t));
    backdrop = (uint32_t *)calloc((size_t)size * (size_t)size, sizeof(uint32_t));
    old_backdrop = (uint32_t *)calloc((size_t)size * (size_t)size, sizeof(uint32_t));
    if (frame_pixels)
        frame_image = XCreateImage(display, visual, (unsigned)window_depth, ZPixmap, 0,
                                   (char *)frame_pixels, (unsigned)size, (unsigned)size, 32, 0);
    if (!frame_pixels || !backdrop || !old_backdrop || !frame_image) {
        platform_message("Insufficient memory, fail to continue painting", message_error);
        return 0;
    }
    direct_pixels = frame_image->bits_per_pixel == 32 && visual->red_mask == 0xff0000 &&
                    visual->green_mask == 0xff00 && visual->blue_mask == 0xff;
    if (direct_pixels) {
        // The buffer holds native uint32 values; Xlib swaps them for a server of the other order.
        uint32_t probe = 1;
        frame_image->byte_order = *(unsigned char *)&probe == 1 ? LSBFirst : MSBFirst;
    }
    if (current_settings.mode == 1) {
        kept_pictures = (Pixmap *)calloc((size_t)pet_state->image_count * 2, sizeof(Pixmap));
        if (!kept_pictures || !precompute_shapes()) {
            platform_message("Insufficient memory, fail to continue painting", message_error);
            return 0;
        }
    }
    return 1;
}

static void free_surfaces(void)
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
    free(shape_rects);
    free(shape_starts);
    free(shape_counts);
    shape_rects = 0;
    shape_starts = 0;
    shape_counts = 0;
}

// Xwayland with a 32-bit TrueColor visual, in a mode that shapes the window: that visual,
// with a colormap of its own. Mode 0 draws over a capture of the screen, which Xwayland
// does not give, so it keeps the default visual.
static int choose_alpha_visual(int screen, XVisualInfo *found)
{
    if (current_settings.mode == 0 || !display_is_xwayland())
        return 0;
    return XMatchVisualInfo(display, screen, 32, TrueColor, found) && found->red_mask == 0xff0000 &&
           found->green_mask == 0xff00 && found->blue_mask == 0xff;
}

int create_pet_window(void)
{
    sprites = artwork(IDB_SPRITES);
    silhouette = artwork(IDB_SILHOUETTE);
    int screen = DefaultScreen(display);
    int size = pet_window_size();

    XSetWindowAttributes attributes;
    memset(&attributes, 0, sizeof attributes);
    unsigned long attribute_mask = CWOverrideRedirect | CWBackPixmap | CWEventMask;
    XVisualInfo alpha;
    alpha_window = choose_alpha_visual(screen, &alpha);
    if (alpha_window) {
        pet_visual = alpha.visual;
        window_depth = alpha.depth;
        alpha_colormap = XCreateColormap(display, root_window, alpha.visual, AllocNone);
        attributes.colormap = alpha_colormap;
        attributes.border_pixel = 0;  // a visual other than the parent's needs both
        attribute_mask |= CWColormap | CWBorderPixel;
    } else {
        pet_visual = DefaultVisual(display, screen);
        window_depth = DefaultDepth(display, screen);
    }
    attributes.override_redirect = True;
    attributes.background_pixmap = None;  // until the first frame's picture
    attributes.event_mask = ButtonPressMask | ButtonReleaseMask |
                            PointerMotionMask | VisibilityChangeMask | LeaveWindowMask |
                            StructureNotifyMask;
    pet_window = XCreateWindow(display, root_window, pet_screen_x(), pet_screen_y(),
                               (unsigned)size, (unsigned)size, 0, window_depth, InputOutput,
                               pet_visual, attribute_mask, &attributes);
    if (!pet_window) {
        platform_message("Fail to create the pet window", message_error);
        return 0;
    }
    XStoreName(display, pet_window, "Moony Paws");
    XClassHint class_hint = {(char *)"moony-paws", (char *)"Moony-paws"};
    XSetClassHint(display, pet_window, &class_hint);
    pet_gc = XCreateGC(display, pet_window, 0, 0);
    cat_cursor = load_cursor(IDC_CAT, 68 /* XC_left_ptr */);
    grab_cursor = load_cursor(IDC_GRAB, 58 /* XC_hand2 */);
    set_pet_cursor(0);
    if (!make_surfaces())
        return 0;
    apply_shape();
    return 1;
}

int remake_pet_window(void)
{
    free_surfaces();
    if (!make_surfaces())
        return 0;
    int size = pet_window_size();
    XResizeWindow(display, pet_window, (unsigned)size, (unsigned)size);
    apply_shape();
    return 1;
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

// The window shows the new background only where it repaints; the caller clears it.
static void set_frame_picture(void)
{
    XSetWindowBackgroundPixmap(display, pet_window, frame_picture());
}

void show_pet_window(void)
{
    if (current_settings.mode == 0)
        capture_backdrop(backdrop);
    set_frame_picture();
    XClearWindow(display, pet_window);
    XMapRaised(display, pet_window);
    XFlush(display);
}

void raise_pet_window(void) { XRaiseWindow(display, pet_window); }

// A step's calls, in the engine's order: the server carries the picture along with a move,
// so in modes 1 and 2 a move alone sends only the move. The picture goes before the shape,
// so that what the shape uncovers is painted with the new frame.
void platform_set_picture(void) { set_frame_picture(); }

void platform_set_shape(void) { apply_shape(); }

void platform_move_window(void) { XMoveWindow(display, pet_window, pet_screen_x(), pet_screen_y()); }

void platform_present(int picture_changed)
{
    if (picture_changed)
        XClearWindow(display, pet_window);
    XFlush(display);
}

void place_pet_window(void)
{
    if (current_settings.mode == 0)
        capture_backdrop(backdrop);  // before the move: the places of two monitors lie apart
    set_frame_picture();
    XMoveWindow(display, pet_window, pet_screen_x(), pet_screen_y());
    XClearWindow(display, pet_window);
    XFlush(display);
}

void platform_hide_window(void)
{
    XUnmapWindow(display, pet_window);
    XFlush(display);
}

void platform_show_window(void)
{
    apply_shape();
    XMoveWindow(display, pet_window, pet_screen_x(), pet_screen_y());
    show_pet_window();
}

void destroy_pet_window(void)
{
    if (!pet_window)
        return;
    free_surfaces();
    XFreeGC(display, pet_gc);
    XDestroyWindow(display, pet_window);
    XFreeCursor(display, cat_cursor);
    XFreeCursor(display, grab_cursor);
    if (alpha_colormap)
        XFreeColormap(display, alpha_colormap);
    alpha_colormap = None;
    XFlush(display);
    pet_window = 0;
}
