// The X11 program's state in two kinds of record: one for the program (the display, the
// cats' group and their one timer, and what the cats share: the window visual, the cursors,
// mode 1's per-cell pictures and shapes) and one for each cat (its window, picture, backdrop
// and monitor), hung off its pet with set_pet_host so that a platform call finds it at once.
#pragma once

#include <stddef.h>

#include <X11/Xlib.h>

#include "behaviour/engine.h"

struct x11_cat {
    pet_state_record *pet;
    Window window;          // none until made
    screen_rect monitor;    // the whole monitor it lives on (work area or not)
    int obscured;           // something lies over it: raised at the next tick
    // Its frame (pet_picture.cpp), at picture_width by picture_height pixels.
    int32_t picture_width;
    int32_t picture_height;
    XImage *frame_image;     // its data is frame_pixels
    uint32_t *frame_pixels;  // 0x00RRGGBB, or the visual's pixels
    uint32_t *backdrop;      // mode 0: what lies under the window
    uint32_t *old_backdrop;  // mode 0: scratch for the recapture
    Pixmap scratch_picture;
    int direct_pixels;       // 1: the visual takes 0x00RRGGBB as it stands
};

// The most cells mode 1 keeps pictures and shapes of: a pack's most (behaviour/pack.h).
enum { max_kept_cells = 1024 };

// Mode 1's pictures on the server, one per cell and mirroring from its first showing on,
// within a budget, of one art (the built-in cat's, or one pack sheet's) at one size for
// every cat; a cat of other art or another size composes its own.
struct x11_kept_pictures {
    Pixmap cells[max_kept_cells * 2];
    size_t bytes;
    const uint8_t *art;  // pet_art's rgba: none for the built-in cat
    int32_t width;
    int32_t height;
};

// Mode 1's shapes, every cell's rectangles of one art at one size, packed one list after
// another.
struct x11_kept_shapes {
    XRectangle *rects;  // none until made
    size_t starts[max_kept_cells * 2];
    int counts[max_kept_cells * 2];
    const uint8_t *art;
    int32_t width;
    int32_t height;
};

struct x11_program {
    Display *display;  // FLTK's too once a window of it opens
    Window root;
    pet_group group;
    x11_cat cats[max_cats];  // cats[k] is group.pets[k]'s
    int quit;                // 1 once the user chose Exit, or the program cannot go on
    int menu_showing;        // the menu lies over a cat on purpose
    double tick_seconds;
    // The windows' visual: the default one, or one with alpha on Xwayland.
    Visual *visual;
    int depth;
    Colormap alpha_colormap;  // the alpha visual's; else None
    Cursor cat_cursor;
    Cursor grab_cursor;
    GC gc;  // for the frames, on the windows' depth
    x11_kept_pictures kept_pictures;
    x11_kept_shapes kept_shapes;
};

extern x11_program x11;

// The cat record of a pet (none before its window is made).
static inline x11_cat *cat_of(const pet_state_record *pet) { return (x11_cat *)pet_host(pet); }
