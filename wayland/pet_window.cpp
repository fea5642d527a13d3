// The pet's layer surface: made on its output, configured by the compositor before it may
// show anything, its frame pet_picture's wl_shm picture and its input region pet_shape's
// silhouette, moved by its margins. Every step's calls only set the surface's pending state;
// the present commits them at once.
#include "wayland/pet_window.h"

#include <stdlib.h>
#include <string.h>

#include "behaviour/pet_state.h"
#include "behaviour/placement.h"
#include "behaviour/platform.h"
#include "behaviour/settings_values.h"
#include "resources/resource_ids.h"
#include "wayland/artwork.h"
#include "wayland/buffers.h"
#include "wayland/desktop.h"
#include "wayland/desktop_events.h"
#include "wayland/pet_picture.h"
#include "wayland/pet_shape.h"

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

static layer_window shown;    // the pet's surface
static layer_window carrier;  // while carried to another output: the surface the drag began on

// Cursors, drawn at the pet's output scale.
static picture_pool cursor_pool;
static shm_picture cursor_pictures[2];  // the cat, the grab
static int32_t cursor_hot[2][2];
static int32_t cursor_scale;
static wl_surface *cursor_surface;

int pet_cell_list(void)
{
    if (pet_state->draw_image < 0 || pet_state->draw_image >= pet_state->image_count)
        return -1;
    return pet_state->draw_image * 2 + (pet_state->draw_mirrored ? 1 : 0);
}

int32_t pet_buffer_scale(void) { return shown.buffer_scale > 0 ? shown.buffer_scale : 1; }

// ---- cursors

static void draw_cursor(shm_picture *picture, const art_cursor *art, int32_t scale)
{
    for (int y = 0; y < picture->height; y++)
        for (int x = 0; x < picture->width; x++)
            picture->pixels[(size_t)y * (size_t)picture->width + (size_t)x] =
                art->image.pixels[(y / scale) * art->image.width + x / scale];
}

static void make_cursors(int32_t scale)
{
    if (cursor_scale == scale)
        return;
    for (int i = 0; i < 2; i++)
        free_picture(&cursor_pictures[i]);
    close_picture_pool(&cursor_pool);
    cursor_scale = 0;
    const art_cursor *arts[2] = {artwork_cursor(IDC_CAT), artwork_cursor(IDC_GRAB)};
    size_t bytes = 0;
    for (int i = 0; i < 2; i++)
        if (arts[i])
            bytes += (size_t)arts[i]->image.width * arts[i]->image.height * scale * scale * 4;
    if (!bytes || !open_picture_pool(&cursor_pool, bytes))
        return;
    for (int i = 0; i < 2; i++) {
        if (!arts[i] || !carve_picture(&cursor_pool, arts[i]->image.width * scale,
                                       arts[i]->image.height * scale, &cursor_pictures[i]))
            continue;
        draw_cursor(&cursor_pictures[i], arts[i], scale);
        cursor_hot[i][0] = arts[i]->hot_x;
        cursor_hot[i][1] = arts[i]->hot_y;
    }
    cursor_scale = scale;
}

void set_pet_cursor(wl_pointer *pointer, uint32_t serial, int dragging_now)
{
    int which = dragging_now ? 1 : 0;
    if (!pointer || !cursor_pictures[which].buffer) {
        if (pointer)
            wl_pointer_set_cursor(pointer, serial, NULL, 0, 0);  // none rather than a stranger's
        return;
    }
    if (!cursor_surface)
        cursor_surface = wl_compositor_create_surface(compositor);
    wl_surface_set_buffer_scale(cursor_surface, cursor_scale);
    wl_surface_attach(cursor_surface, cursor_pictures[which].buffer, 0, 0);
    wl_surface_damage_buffer(cursor_surface, 0, 0, cursor_pictures[which].width,
                             cursor_pictures[which].height);
    wl_surface_commit(cursor_surface);
    wl_pointer_set_cursor(pointer, serial, cursor_surface, cursor_hot[which][0],
                          cursor_hot[which][1]);
}

// ---- the surface

static int32_t margin_left(void)
{
    return (pet_screen_x() - pet_state->world.monitor.left) / pet_output_scale();
}

static int32_t margin_top(void)
{
    return (pet_screen_y() - pet_state->world.monitor.top) / pet_output_scale();
}

// The largest buffer scale up to the output's that divides the picture: a picture's size
// must be a whole number of surface units.
static int32_t buffer_scale_for(int32_t output_scale)
{
    int32_t size = pet_window_size();
    for (int32_t b = output_scale; b > 1; b--)
        if (output_scale % b == 0 && size % b == 0)
            return b;
    return 1;
}

// The whole state of the pet's surface, committed: picture, region, place and size.
static void commit_shown(int picture_changed)
{
    if (!shown.surface || !shown.configured || shown.closed)
        return;
    int32_t units = pet_window_size() / shown.buffer_scale;
    zwlr_layer_surface_v1_set_size(shown.layer, (uint32_t)units, (uint32_t)units);
    zwlr_layer_surface_v1_set_margin(shown.layer, margin_top(), 0, 0, margin_left());
    wl_surface_set_buffer_scale(shown.surface, shown.buffer_scale);
    shm_picture *current = shown_picture();
    if (picture_changed && current) {
        attach_picture(shown.surface, current);
        wl_surface_damage_buffer(shown.surface, 0, 0, current->width, current->height);
    }
    wl_surface_set_input_region(shown.surface, shape_region());
    wl_surface_commit(shown.surface);
}

static void on_configure(void *data, zwlr_layer_surface_v1 *layer, uint32_t serial, uint32_t,
                         uint32_t)
{
    layer_window *target = (layer_window *)data;
    zwlr_layer_surface_v1_ack_configure(layer, serial);
    if (target->configured)
        return;
    target->configured = 1;
    shm_picture *blank = blank_picture();
    if (target == &shown) {
        commit_shown(1);
    } else if (blank->buffer) {
        attach_picture(target->surface, blank);
        wl_surface_damage_buffer(target->surface, 0, 0, blank->width, blank->height);
        wl_surface_commit(target->surface);
    }
}

static void close_surface(layer_window *target)
{
    if (target->layer)
        zwlr_layer_surface_v1_destroy(target->layer);
    if (target->surface)
        wl_surface_destroy(target->surface);
    memset(target, 0, sizeof *target);
}

static void on_closed(void *data, zwlr_layer_surface_v1 *)
{
    layer_window *target = (layer_window *)data;
    target->closed = 1;
    if (target == &carrier) {
        close_surface(&carrier);
        return;
    }
    pet_surface_closed();  // its output went: the pet moves to another
}

static const zwlr_layer_surface_v1_listener layer_listener = {on_configure, on_closed};

static void open_surface(layer_window *target, desktop_output *output)
{
    memset(target, 0, sizeof *target);
    target->output_global = output->global;
    target->output_scale = output->scale;
    target->buffer_scale = buffer_scale_for(output->scale);
    target->surface = wl_compositor_create_surface(compositor);
    target->layer = zwlr_layer_shell_v1_get_layer_surface(layer_shell, target->surface,
                                                          output->output, pet_layer(), "moony-paws");
    zwlr_layer_surface_v1_add_listener(target->layer, &layer_listener, target);
    zwlr_layer_surface_v1_set_anchor(target->layer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP |
                                                        ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT);
    // Work Area=1 keeps off the panels' zones; 0 lies over them as over everything else.
    zwlr_layer_surface_v1_set_exclusive_zone(target->layer, current_settings.work_area == 1 ? 0 : -1);
    zwlr_layer_surface_v1_set_keyboard_interactivity(target->layer, 0);
    int32_t units = pet_window_size() / target->buffer_scale;
    zwlr_layer_surface_v1_set_size(target->layer, (uint32_t)units, (uint32_t)units);
    if (target == &shown)
        zwlr_layer_surface_v1_set_margin(target->layer, margin_top(), 0, 0, margin_left());
    wl_surface_commit(target->surface);  // no picture yet: the compositor answers with a configure
}

// ---- sizes

// The pictures and input regions at the cell's size; 0, with the message shown, when memory
// runs out (nothing may be drawn then).
static int make_drawing(void)
{
    if (make_pictures() && make_shapes())
        return 1;
    platform_message("Insufficient memory, fail to continue painting", message_error);
    return 0;
}

static void free_drawing(void)
{
    free_shapes();
    free_pictures();
}

int create_pet_window(void)
{
    desktop_output *output = pet_output();
    if (!output || !layer_shell || !compositor || !shm) {
        platform_message("Fail to create the pet window", message_error);
        return 0;
    }
    if (!make_drawing())
        return 0;
    open_surface(&shown, output);
    make_cursors(output->scale);
    wl_display_flush(wayland_display);
    return 1;
}

int remake_pet_window(void)
{
    // The surface's state refers to the old pictures and region: both go with it.
    close_surface(&shown);
    free_drawing();
    if (!make_drawing())
        return 0;
    desktop_output *output = pet_output();
    if (output)
        open_surface(&shown, output);
    return 1;
}

void place_pet_window(void)
{
    desktop_output *output = pet_output();
    if (!output)
        return;
    if (shown.surface && shown.output_global == output->global && !shown.closed &&
        shown.output_scale == output->scale) {
        commit_shown(0);
        return;
    }
    // Another output, or the same at another scale (a surface keeps the buffer scale and
    // units it was made with: made anew is simplest). A drag began on the old surface keeps its grab only while that
    // surface lives: it stays, blank, until the release.
    if (pet_state->dragging && shown.surface && !shown.closed && !carrier.surface) {
        carrier = shown;
        if (carrier.configured) {
            shm_picture *blank = blank_picture();
            attach_picture(carrier.surface, blank);
            wl_surface_damage_buffer(carrier.surface, 0, 0, blank->width, blank->height);
            wl_surface_commit(carrier.surface);
        }
        zwlr_layer_surface_v1_set_user_data(carrier.layer, &carrier);
        memset(&shown, 0, sizeof shown);
    } else {
        close_surface(&shown);
    }
    open_surface(&shown, output);
    make_cursors(output->scale);
}

void drop_carrier(void) { close_surface(&carrier); }

void destroy_pet_window(void)
{
    close_surface(&carrier);
    close_surface(&shown);
    free_drawing();
    for (int i = 0; i < 2; i++)
        free_picture(&cursor_pictures[i]);
    close_picture_pool(&cursor_pool);
    cursor_scale = 0;
    if (cursor_surface)
        wl_surface_destroy(cursor_surface);
    cursor_surface = NULL;
    if (wayland_display)
        wl_display_flush(wayland_display);
}

int is_pet_surface(wl_surface *surface)
{
    return surface && (surface == shown.surface || surface == carrier.surface);
}

wl_surface *pet_surface(void) { return shown.surface; }

zwlr_layer_surface_v1 *pet_layer_surface(void) { return shown.layer; }

int32_t pet_output_scale(void) { return shown.output_scale > 0 ? shown.output_scale : 1; }

void pet_surface_margins(int32_t *left, int32_t *top)
{
    *left = margin_left();
    *top = margin_top();
}

// ---- the step's calls, in the engine's order

void platform_move_window(void)
{
    if (shown.layer && !shown.closed)
        zwlr_layer_surface_v1_set_margin(shown.layer, margin_top(), 0, 0, margin_left());
}

void platform_present(int picture_changed)
{
    if (!shown.surface || !shown.configured || shown.closed)
        return;
    shm_picture *current = shown_picture();
    if (picture_changed && current) {
        attach_picture(shown.surface, current);
        wl_surface_damage_buffer(shown.surface, 0, 0, current->width, current->height);
        wl_surface_set_input_region(shown.surface, shape_region());
    }
    wl_surface_commit(shown.surface);
}

// Hidden, the surface goes; shown again, a new one is configured and drawn.
void platform_hide_window(void) { close_surface(&shown); }

void platform_show_window(void)
{
    desktop_output *output = pet_output();
    if (output && !shown.surface) {
        choose_picture();
        choose_shape();
        open_surface(&shown, output);
    }
}
