// The pet window: an override-redirect window of one cell, created on the visual its frame
// needs (one with alpha on Xwayland, whose compositor may draw an X window's whole square
// whatever its shape: sway does, in black), its cursors, and the move, hiding and showing.
// Its shape and picture are pet_shape's and pet_picture's.
#include "x11/pet_window.h"

#include <string.h>

#include <X11/Xcursor/Xcursor.h>
#include <X11/Xutil.h>

#include "behaviour/pet_state.h"
#include "behaviour/placement.h"
#include "behaviour/platform.h"
#include "behaviour/settings_values.h"
#include "linux_common/artwork.h"
#include "resources/resource_ids.h"
#include "x11/desktop.h"
#include "x11/pet_picture.h"
#include "x11/pet_shape.h"

Window pet_window;

static Visual *window_visual;     // the default one, or one with alpha on Xwayland
static int window_depth;
static Colormap alpha_colormap;   // the alpha visual's, freed with the window; else None
static Cursor cat_cursor;         // freed with the window
static Cursor grab_cursor;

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

// The pictures and shapes at the window's size; 0, with the message shown, when memory runs
// out (nothing may be drawn then).
static int make_drawing(void)
{
    if (make_pictures(window_visual, window_depth, alpha_colormap != None) && make_shapes())
        return 1;
    platform_message("Insufficient memory, fail to continue painting", message_error);
    return 0;
}

int create_pet_window(void)
{
    int screen = DefaultScreen(display);
    int size = pet_window_size();

    XSetWindowAttributes attributes;
    memset(&attributes, 0, sizeof attributes);
    unsigned long attribute_mask = CWOverrideRedirect | CWBackPixmap | CWEventMask;
    XVisualInfo alpha;
    window_visual = DefaultVisual(display, screen);
    window_depth = DefaultDepth(display, screen);
    if (choose_alpha_visual(screen, &alpha)) {
        window_visual = alpha.visual;
        window_depth = alpha.depth;
        alpha_colormap = XCreateColormap(display, root_window, alpha.visual, AllocNone);
        attributes.colormap = alpha_colormap;
        attributes.border_pixel = 0;  // a visual other than the parent's needs both
        attribute_mask |= CWColormap | CWBorderPixel;
    }
    attributes.override_redirect = True;
    attributes.background_pixmap = None;  // until the first frame's picture
    attributes.event_mask = ButtonPressMask | ButtonReleaseMask |
                            PointerMotionMask | VisibilityChangeMask | LeaveWindowMask |
                            StructureNotifyMask;
    pet_window = XCreateWindow(display, root_window, pet_screen_x(), pet_screen_y(),
                               (unsigned)size, (unsigned)size, 0, window_depth, InputOutput,
                               window_visual, attribute_mask, &attributes);
    if (!pet_window) {
        platform_message("Fail to create the pet window", message_error);
        return 0;
    }
    XStoreName(display, pet_window, "Moony Paws");
    XClassHint class_hint = {(char *)"moony-paws", (char *)"Moony-paws"};
    XSetClassHint(display, pet_window, &class_hint);
    cat_cursor = load_cursor(IDC_CAT, 68 /* XC_left_ptr */);
    grab_cursor = load_cursor(IDC_GRAB, 58 /* XC_hand2 */);
    set_pet_cursor(0);
    if (!make_drawing())
        return 0;
    apply_shape();
    return 1;
}

int remake_pet_window(void)
{
    free_pictures();
    free_shapes();
    if (!make_drawing())
        return 0;
    int size = pet_window_size();
    XResizeWindow(display, pet_window, (unsigned)size, (unsigned)size);
    apply_shape();
    return 1;
}

void show_pet_window(void)
{
    if (current_settings.mode == 0)
        capture_backdrop();
    set_frame_picture();
    XClearWindow(display, pet_window);
    XMapRaised(display, pet_window);
    XFlush(display);
}

void raise_pet_window(void) { XRaiseWindow(display, pet_window); }

// A step's calls, in the engine's order (the picture and the shape are pet_picture's and
// pet_shape's): the server carries the picture along with a move, so in modes 1 and 2 a move
// alone sends only the move. The picture goes before the shape, so that what the shape
// uncovers is painted with the new frame.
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
        capture_backdrop();  // before the move: the places of two monitors lie apart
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
    forget_pictures();
    free_shapes();
    XDestroyWindow(display, pet_window);
    XFreeCursor(display, cat_cursor);
    XFreeCursor(display, grab_cursor);
    if (alpha_colormap)
        XFreeColormap(display, alpha_colormap);
    alpha_colormap = None;
    XFlush(display);
    pet_window = 0;
}
