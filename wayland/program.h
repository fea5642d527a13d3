// The Wayland program's state in two kinds of record: one for the program (the connection
// and the compositor's globals, the cats' group and their one timer, and what the cats
// share: the cursors, mode 1's per-cell pictures and input regions) and one for each cat
// (its layer surface, pictures and input region), hung off its pet with set_pet_host so that
// a platform call finds it at once. Also the loop's two program-wide calls.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <wayland-client.h>

#include "behaviour/engine.h"
#include "ext-idle-notify-v1-client-protocol.h"
#include "kde-idle-client-protocol.h"
#include "relative-pointer-unstable-v1-client-protocol.h"
#include "wayland/buffers.h"
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

// A layer surface and what the compositor told it.
struct layer_window {
    wl_surface *surface;
    zwlr_layer_surface_v1 *layer;
    uint32_t output_global;  // the output it was made on
    int32_t output_scale;    // that output's scale: screen pixels per surface unit
    int32_t buffer_scale;    // the pictures' pixels per surface unit
    int configured;          // 1 once the first configure came: pictures may be attached
    int closed;              // 1 when the compositor will show it no more
};

enum { cat_scratch_pictures = 3 };

struct wayland_cat {
    pet_state_record *pet;
    uint32_t output_global;  // the registry name of its output
    layer_window shown;      // its surface
    layer_window carrier;    // while carried to another output: the surface the drag began on
    // Its pictures (pet_picture.cpp), picture_width by picture_height pixels, drawn from
    // picture_art (its pack's sheet; none: the built-in cat).
    int32_t picture_width;
    int32_t picture_height;
    const uint8_t *picture_art;
    picture_pool pool;
    shm_picture scratch[cat_scratch_pictures];
    shm_picture blank;       // the carrier's: nothing to see, nothing to click
    shm_picture *current;    // the picture of the frame being shown
    // Its input region (pet_shape.cpp).
    wl_region *region;
    int region_kept;         // 1: the region is the program's, not to be destroyed here
};

// Mode 1's pictures, one per cell and mirroring from its first showing on, within a budget,
// of one art at one size for every cat; a cat of another art or size draws into its own
// scratch pictures, and so does a pack's cell past the built-in cat's count.
struct wayland_kept_pictures {
    picture_pool pool;
    shm_picture cells[sheet_image_count * 2];
    size_t bytes;
    int32_t width;
    int32_t height;
    const uint8_t *art;  // the pack's sheet they are drawn from; none: the built-in cat
};

// Mode 1's input regions, of one art at one size and buffer scale for every cat.
struct wayland_kept_regions {
    wl_region *cells[sheet_image_count * 2];
    int32_t width;
    int32_t height;
    int32_t buffer_scale;
    const uint8_t *art;
};

struct wayland_program {
    wl_display *display;
    wl_compositor *compositor;
    wl_shm *shm;
    wl_seat *seat;                     // the first seat, once bound (bind_seat)
    zwlr_layer_shell_v1 *layer_shell;  // none where the compositor has no layer shell
    xdg_wm_base *wm_base;              // for the menu's popup
    zwp_relative_pointer_manager_v1 *relative_pointers;  // none where not offered
    ext_idle_notifier_v1 *idle_notifier;  // the idle notification, where offered
    org_kde_kwin_idle *kde_idle;          // KWin's older one, where that is offered instead
    pet_group group;
    wayland_cat cats[max_cats];  // cats[k] is group.pets[k]'s
    int quit;                    // the loop ends after the current event
    int32_t tick_ms;
    // The cursors, drawn at cursor_scale.
    picture_pool cursor_pool;
    shm_picture cursor_pictures[2];  // the cat, the grab
    int32_t cursor_hot[2][2];
    int32_t cursor_scale;
    wl_surface *cursor_surface;
    wayland_kept_pictures kept_pictures;
    wayland_kept_regions kept_regions;
};

extern wayland_program wayland;

// The cat record of a pet (none before its surface is made).
static inline wayland_cat *cat_of(const pet_state_record *pet)
{
    return (wayland_cat *)pet_host(pet);
}

// Calls function(data) from the loop soon, outside the handling of any event; once for a
// call already waiting.
void call_soon(void (*function)(void *), void *data);
