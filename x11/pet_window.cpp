// The cats' windows: each an override-redirect window of one cell (a pack's may be wider
// than tall), created on the visual its frame needs (one with alpha on Xwayland, whose
// compositor may draw an X window's whole square whatever its shape: sway does, in black),
// with the cursors all share, and the move, hiding and showing. The shape and picture are
// pet_shape's and pet_picture's.
#include "x11/pet_window.h"

#include <stdio.h>
#include <string.h>

#include <X11/Xcursor/Xcursor.h>
#include <X11/Xutil.h>

#include "behaviour/platform.h"
#include "behaviour/settings_values.h"
#include "linux_common/artwork.h"
#include "resources/resource_ids.h"
#include "x11/desktop.h"
#include "x11/pet_picture.h"
#include "x11/pet_shape.h"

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
            Cursor cursor = XcursorImageLoadCursor(x11.display, image);
            XcursorImageDestroy(image);
            if (cursor)
                return cursor;
        }
    }
    return XCreateFontCursor(x11.display, fallback_shape);
}

void set_pet_cursor(x11_cat *cat, int dragging_now)
{
    XDefineCursor(x11.display, cat->window, dragging_now ? x11.grab_cursor : x11.cat_cursor);
}

// Xwayland with a 32-bit TrueColor visual, in a mode that shapes the window: that visual,
// with a colormap of its own. Mode 0 draws over a capture of the screen, which Xwayland
// does not give, so it keeps the default visual.
static int choose_alpha_visual(int screen, XVisualInfo *found)
{
    if (current_settings.mode == 0 || !display_is_xwayland())
        return 0;
    return XMatchVisualInfo(x11.display, screen, 32, TrueColor, found) &&
           found->red_mask == 0xff0000 && found->green_mask == 0xff00 && found->blue_mask == 0xff;
}

void make_window_kind(void)
{
    int screen = DefaultScreen(x11.display);
    XVisualInfo alpha;
    x11.visual = DefaultVisual(x11.display, screen);
    x11.depth = DefaultDepth(x11.display, screen);
    x11.alpha_colormap = None;
    if (choose_alpha_visual(screen, &alpha)) {
        x11.visual = alpha.visual;
        x11.depth = alpha.depth;
        x11.alpha_colormap = XCreateColormap(x11.display, x11.root, alpha.visual, AllocNone);
    }
    x11.cat_cursor = load_cursor(IDC_CAT, 68 /* XC_left_ptr */);
    x11.grab_cursor = load_cursor(IDC_GRAB, 58 /* XC_hand2 */);
}

void free_window_kind(void)
{
    free_shared_pictures();
    free_shared_shapes();
    if (x11.cat_cursor)
        XFreeCursor(x11.display, x11.cat_cursor);
    if (x11.grab_cursor)
        XFreeCursor(x11.display, x11.grab_cursor);
    if (x11.alpha_colormap)
        XFreeColormap(x11.display, x11.alpha_colormap);
    x11.cat_cursor = x11.grab_cursor = None;
    x11.alpha_colormap = None;
    XFlush(x11.display);
}

// The pictures and shapes at the window's size; 0, with the message shown unless quiet, when
// memory runs out (nothing may be drawn then).
static int make_drawing(x11_cat *cat, int quiet)
{
    if (make_pictures(cat) && make_shapes(cat))
        return 1;
    if (!quiet)
        platform_message("Insufficient memory, fail to continue painting", message_error);
    return 0;
}

int create_pet_window(x11_cat *cat, pet_state_record *pet, int quiet)
{
    memset(cat, 0, sizeof *cat);
    cat->pet = pet;
    set_pet_host(pet, cat);
    pet_view_record view = pet_view(pet);

    XSetWindowAttributes attributes;
    memset(&attributes, 0, sizeof attributes);
    unsigned long attribute_mask = CWOverrideRedirect | CWBackPixmap | CWEventMask;
    if (x11.alpha_colormap) {
        attributes.colormap = x11.alpha_colormap;
        attributes.border_pixel = 0;  // a visual other than the parent's needs both
        attribute_mask |= CWColormap | CWBorderPixel;
    }
    attributes.override_redirect = True;
    attributes.background_pixmap = None;  // until the first frame's picture
    // No StructureNotifyMask: the window's own moves would wake the program at every step.
    attributes.event_mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                            VisibilityChangeMask | LeaveWindowMask;
    cat->window = XCreateWindow(x11.display, x11.root, view.x, view.y, (unsigned)view.width,
                                (unsigned)view.height, 0, x11.depth, InputOutput, x11.visual,
                                attribute_mask, &attributes);
    if (!cat->window) {
        if (!quiet)
            platform_message("Fail to create the pet window", message_error);
        return 0;
    }
    XStoreName(x11.display, cat->window, "Moony Paws");
    XClassHint class_hint = {(char *)"moony-paws", (char *)"Moony-paws"};
    XSetClassHint(x11.display, cat->window, &class_hint);
    set_pet_cursor(cat, 0);
    if (!make_drawing(cat, quiet))
        return 0;
    apply_shape(cat);
    return 1;
}

int remake_pet_window(x11_cat *cat)
{
    free_pictures(cat);
    if (!make_drawing(cat, 0))
        return 0;
    XResizeWindow(x11.display, cat->window, (unsigned)cat->picture_width,
                  (unsigned)cat->picture_height);
    apply_shape(cat);
    return 1;
}

void show_pet_window(x11_cat *cat)
{
    if (current_settings.mode == 0)
        capture_backdrop(cat);
    set_frame_picture(cat);
    XClearWindow(x11.display, cat->window);
    XMapRaised(x11.display, cat->window);
    XFlush(x11.display);
}

void raise_pet_window(x11_cat *cat) { XRaiseWindow(x11.display, cat->window); }

static void move_to_view(x11_cat *cat)
{
    pet_view_record view = pet_view(cat->pet);
    XMoveWindow(x11.display, cat->window, view.x, view.y);
}

// A step's calls, in the engine's order (the picture and the shape are pet_picture's and
// pet_shape's): the server carries the picture along with a move, so in modes 1 and 2 a move
// alone sends only the move. The picture goes before the shape, so that what the shape
// uncovers is painted with the new frame.
void platform_move_window(pet_state_record *pet) { move_to_view(cat_of(pet)); }

void platform_present(pet_state_record *pet, int picture_changed)
{
    if (picture_changed)
        XClearWindow(x11.display, cat_of(pet)->window);
    XFlush(x11.display);
}

void show_carried_move(x11_cat *cat, int32_t old_x, int32_t old_y)
{
    pet_view_record view = pet_view(cat->pet);
    if (view.x == old_x && view.y == old_y)
        return;
    int mode0 = current_settings.mode == 0;
    if (mode0) {
        recapture_backdrop(cat, old_x, old_y);
        set_frame_picture(cat);
    }
    move_to_view(cat);
    if (mode0)
        XClearWindow(x11.display, cat->window);
    XFlush(x11.display);
}

void place_pet_window(x11_cat *cat)
{
    if (current_settings.mode == 0)
        capture_backdrop(cat);  // before the move: the places of two monitors lie apart
    set_frame_picture(cat);
    move_to_view(cat);
    XClearWindow(x11.display, cat->window);
    XFlush(x11.display);
}

void platform_hide_window(pet_state_record *pet)
{
    XUnmapWindow(x11.display, cat_of(pet)->window);
    XFlush(x11.display);
}

void platform_show_window(pet_state_record *pet)
{
    x11_cat *cat = cat_of(pet);
    apply_shape(cat);
    move_to_view(cat);
    show_pet_window(cat);
}

void destroy_pet_window(x11_cat *cat)
{
    free_pictures(cat);
    if (cat->window)
        XDestroyWindow(x11.display, cat->window);
    if (cat->pet)
        set_pet_host(cat->pet, 0);
    XFlush(x11.display);
    memset(cat, 0, sizeof *cat);
}

x11_cat *cat_of_window(Window window)
{
    for (int k = 0; window && k < x11.group.count; k++)
        if (x11.cats[k].window == window)
            return &x11.cats[k];
    return 0;
}

int make_cat_windows(void)
{
    screen_rect primary = primary_monitor();
    make_window_kind();
    int wanted = x11.group.count;
    int made = 0;
    while (made < wanted &&
           create_pet_window(&x11.cats[made], x11.group.pets[made], made > 0)) {
        x11.cats[made].monitor = primary;
        made++;
    }
    if (made < wanted) {
        destroy_pet_window(&x11.cats[made]);  // what was made of it
        keep_shown_pets(&x11.group, made);
    }
    for (int k = 0; k < made; k++)
        show_pet_window(&x11.cats[k]);
    return made;
}

void destroy_cat_windows(void)
{
    for (int k = 0; k < max_cats; k++)
        if (x11.cats[k].window || x11.cats[k].frame_pixels)
            destroy_pet_window(&x11.cats[k]);
    free_window_kind();
}
