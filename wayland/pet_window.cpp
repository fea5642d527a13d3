// The cats' layer surfaces: each made on its cat's output, configured by the compositor
// before it may show anything, its frame pet_picture's wl_shm picture and its input region
// pet_shape's silhouette, moved by its margins; and the cursors all of them share. Every
// step's calls only set a surface's pending state; the present commits them at once.
#include "wayland/pet_window.h"

#include <stdio.h>
#include <string.h>

#include "behaviour/engine.h"
#include "behaviour/platform.h"
#include "behaviour/settings_values.h"
#include "resources/resource_ids.h"
#include "wayland/artwork.h"
#include "wayland/buffers.h"
#include "wayland/desktop.h"
#include "wayland/pet_picture.h"
#include "wayland/pet_shape.h"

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
    if (wayland.cursor_scale == scale)
        return;
    for (int i = 0; i < 2; i++)
        free_picture(&wayland.cursor_pictures[i]);
    close_picture_pool(&wayland.cursor_pool);
    wayland.cursor_scale = 0;
    const art_cursor *arts[2] = {artwork_cursor(IDC_CAT), artwork_cursor(IDC_GRAB)};
    size_t bytes = 0;
    for (int i = 0; i < 2; i++)
        if (arts[i])
            bytes += (size_t)arts[i]->image.width * arts[i]->image.height * scale * scale * 4;
    if (!bytes || !open_picture_pool(&wayland.cursor_pool, wayland.shm, bytes))
        return;
    for (int i = 0; i < 2; i++) {
        if (!arts[i] || !carve_picture(&wayland.cursor_pool, arts[i]->image.width * scale,
                                       arts[i]->image.height * scale, &wayland.cursor_pictures[i]))
            continue;
        draw_cursor(&wayland.cursor_pictures[i], arts[i], scale);
        wayland.cursor_hot[i][0] = arts[i]->hot_x;
        wayland.cursor_hot[i][1] = arts[i]->hot_y;
    }
    wayland.cursor_scale = scale;
}

static void free_cursors(void)
{
    for (int i = 0; i < 2; i++)
        free_picture(&wayland.cursor_pictures[i]);
    close_picture_pool(&wayland.cursor_pool);
    wayland.cursor_scale = 0;
    if (wayland.cursor_surface)
        wl_surface_destroy(wayland.cursor_surface);
    wayland.cursor_surface = NULL;
}

void set_pet_cursor(wl_pointer *pointer, uint32_t serial, int dragging_now)
{
    int which = dragging_now ? 1 : 0;
    shm_picture *picture = &wayland.cursor_pictures[which];
    if (!pointer || !picture->buffer) {
        if (pointer)
            wl_pointer_set_cursor(pointer, serial, NULL, 0, 0);  // none rather than a stranger's
        return;
    }
    if (!wayland.cursor_surface)
        wayland.cursor_surface = wl_compositor_create_surface(wayland.compositor);
    wl_surface *surface = wayland.cursor_surface;
    wl_surface_set_buffer_scale(surface, wayland.cursor_scale);
    wl_surface_attach(surface, picture->buffer, 0, 0);
    wl_surface_damage_buffer(surface, 0, 0, picture->width, picture->height);
    wl_surface_commit(surface);
    wl_pointer_set_cursor(pointer, serial, surface, wayland.cursor_hot[which][0],
                          wayland.cursor_hot[which][1]);
}

// ---- the surface

int32_t cat_output_scale(const wayland_cat *cat)
{
    return cat->shown.output_scale > 0 ? cat->shown.output_scale : 1;
}

static int32_t margin_left(const wayland_cat *cat)
{
    return (pet_view(cat->pet).x - pet_world_of(cat->pet)->monitor.left) / cat_output_scale(cat);
}

static int32_t margin_top(const wayland_cat *cat)
{
    return (pet_view(cat->pet).y - pet_world_of(cat->pet)->monitor.top) / cat_output_scale(cat);
}

void pet_surface_margins(const wayland_cat *cat, int32_t *left, int32_t *top)
{
    *left = margin_left(cat);
    *top = margin_top(cat);
}

// The largest buffer scale up to the output's that divides the picture: a picture's width
// and height must be whole numbers of surface units.
static int32_t buffer_scale_for(int32_t output_scale, int32_t width, int32_t height)
{
    for (int32_t b = output_scale; b > 1; b--)
        if (output_scale % b == 0 && width % b == 0 && height % b == 0)
            return b;
    return 1;
}

// The surface's size in its units.
static void set_surface_size(const wayland_cat *cat, const layer_window *target)
{
    int32_t b = target->buffer_scale;
    zwlr_layer_surface_v1_set_size(target->layer, (uint32_t)(cat->picture_width / b),
                                   (uint32_t)(cat->picture_height / b));
}

// The whole state of the cat's surface, committed: picture, region, place and size.
static void commit_shown(wayland_cat *cat, int picture_changed)
{
    layer_window *shown = &cat->shown;
    if (!shown->surface || !shown->configured || shown->closed)
        return;
    set_surface_size(cat, shown);
    zwlr_layer_surface_v1_set_margin(shown->layer, margin_top(cat), 0, 0, margin_left(cat));
    wl_surface_set_buffer_scale(shown->surface, shown->buffer_scale);
    shm_picture *current = cat->current;
    if (picture_changed && current && current->buffer) {
        attach_picture(shown->surface, current);
        wl_surface_damage_buffer(shown->surface, 0, 0, current->width, current->height);
    }
    wl_surface_set_input_region(shown->surface, cat->region);
    wl_surface_commit(shown->surface);
}

// Which surface of which cat a layer surface's events are about.
static wayland_cat *owner_of(const layer_window *target)
{
    for (int k = 0; k < max_cats; k++)
        if (target == &wayland.cats[k].shown || target == &wayland.cats[k].carrier)
            return &wayland.cats[k];
    return NULL;
}

static void on_configure(void *data, zwlr_layer_surface_v1 *layer, uint32_t serial, uint32_t,
                         uint32_t)
{
    layer_window *target = (layer_window *)data;
    zwlr_layer_surface_v1_ack_configure(layer, serial);
    if (target->configured)
        return;
    target->configured = 1;
    wayland_cat *cat = owner_of(target);
    if (!cat)
        return;
    shm_picture *blank = &cat->blank;
    if (target == &cat->shown) {
        commit_shown(cat, 1);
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
    wayland_cat *cat = owner_of(target);
    if (cat && target == &cat->carrier) {
        close_surface(target);
        return;
    }
    report_outputs_changed();  // its output went: the cat moves to another
}

static const zwlr_layer_surface_v1_listener layer_listener = {on_configure, on_closed};

static void open_surface(wayland_cat *cat, desktop_output *output)
{
    layer_window *target = &cat->shown;
    memset(target, 0, sizeof *target);
    target->output_global = output->global;
    target->output_scale = output->scale;
    target->buffer_scale =
        buffer_scale_for(output->scale, cat->picture_width, cat->picture_height);
    target->surface = wl_compositor_create_surface(wayland.compositor);
    target->layer = zwlr_layer_shell_v1_get_layer_surface(wayland.layer_shell, target->surface,
                                                          output->output, pet_layer(), "moony-paws");
    zwlr_layer_surface_v1_add_listener(target->layer, &layer_listener, target);
    zwlr_layer_surface_v1_set_anchor(target->layer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP |
                                                        ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT);
    // Work Area=1 keeps off the panels' zones; 0 lies over them as over everything else.
    zwlr_layer_surface_v1_set_exclusive_zone(target->layer, current_settings.work_area == 1 ? 0 : -1);
    zwlr_layer_surface_v1_set_keyboard_interactivity(target->layer, 0);
    set_surface_size(cat, target);
    zwlr_layer_surface_v1_set_margin(target->layer, margin_top(cat), 0, 0, margin_left(cat));
    wl_surface_commit(target->surface);  // no picture yet: the compositor answers with a configure
}

// ---- sizes

static void free_drawing(wayland_cat *cat)
{
    free_shapes(cat);
    free_pictures(cat);
}

// The cat's surface on its output with its pictures and region; 0, with the message shown
// unless quiet, when there is no output or memory runs out (nothing may be drawn then).
static int create_pet_window(wayland_cat *cat, pet_state_record *pet, int quiet)
{
    memset(cat, 0, sizeof *cat);
    cat->pet = pet;
    set_pet_host(pet, cat);
    desktop_output *output = output_at(0);
    if (!output || !wayland.layer_shell || !wayland.compositor || !wayland.shm) {
        if (!quiet)
            platform_message("Fail to create the pet window", message_error);
        return 0;
    }
    cat->output_global = output->global;
    if (!make_pictures(cat)) {
        if (!quiet)
            platform_message("Insufficient memory, fail to continue painting", message_error);
        return 0;
    }
    open_surface(cat, output);
    make_shapes(cat);  // in the surface's units
    make_cursors(output->scale);
    return 1;
}

static void destroy_pet_window(wayland_cat *cat)
{
    close_surface(&cat->carrier);
    close_surface(&cat->shown);
    free_drawing(cat);
    if (cat->pet)
        set_pet_host(cat->pet, NULL);
    memset(cat, 0, sizeof *cat);
}

// Display mode 0 draws over a capture of the screen, which no Wayland client may take.
static void settle_display_mode(void)
{
    if (current_settings.mode != 0)
        return;
    fprintf(stderr, "moony-paws: display mode 0 needs the screen's pixels, which Wayland keeps "
                    "from programs: the cat runs in mode 1 (the settings file keeps 0)\n");
    current_settings.mode = 1;
}

int make_cat_windows(void)
{
    settle_display_mode();
    int wanted = wayland.group.count;
    int made = 0;
    // Sent cat by cat: a request holds a copy of its pool's descriptor until it is sent.
    while (made < wanted &&
           create_pet_window(&wayland.cats[made], wayland.group.pets[made], made > 0)) {
        wl_display_flush(wayland.display);
        made++;
    }
    if (made < wanted) {
        destroy_pet_window(&wayland.cats[made]);  // what was made of it
        keep_shown_pets(&wayland.group, made);
    }
    wl_display_flush(wayland.display);
    return made;
}

void destroy_cat_windows(void)
{
    for (int k = 0; k < max_cats; k++)
        if (wayland.cats[k].pet)
            destroy_pet_window(&wayland.cats[k]);
    free_shared_pictures();
    free_shared_shapes();
    free_cursors();
    if (wayland.display)
        wl_display_flush(wayland.display);
}

int remake_pet_window(wayland_cat *cat)
{
    // The surface's state refers to the old pictures and region: both go with it.
    close_surface(&cat->shown);
    free_drawing(cat);
    if (!make_pictures(cat)) {
        platform_message("Insufficient memory, fail to continue painting", message_error);
        return 0;
    }
    desktop_output *output = cat_output(cat);
    if (output)
        open_surface(cat, output);
    make_shapes(cat);
    return 1;
}

void place_pet_window(wayland_cat *cat)
{
    desktop_output *output = cat_output(cat);
    if (!output)
        return;
    layer_window *shown = &cat->shown;
    if (shown->surface && shown->output_global == output->global && !shown->closed &&
        shown->output_scale == output->scale) {
        commit_shown(cat, 0);
        return;
    }
    // Another output, or the same at another scale (a surface keeps the buffer scale and
    // units it was made with: made anew is simplest). A drag began on the old surface keeps
    // its grab only while that surface lives: it stays, blank, until the release.
    if (pet_view(cat->pet).held && shown->surface && !shown->closed && !cat->carrier.surface) {
        cat->carrier = *shown;
        if (cat->carrier.configured) {
            attach_picture(cat->carrier.surface, &cat->blank);
            wl_surface_damage_buffer(cat->carrier.surface, 0, 0, cat->blank.width,
                                     cat->blank.height);
            wl_surface_commit(cat->carrier.surface);
        }
        zwlr_layer_surface_v1_set_user_data(cat->carrier.layer, &cat->carrier);
        memset(shown, 0, sizeof *shown);
    } else {
        close_surface(shown);
    }
    open_surface(cat, output);
    choose_shape(cat);
    make_cursors(output->scale);
}

void drop_carrier(wayland_cat *cat) { close_surface(&cat->carrier); }

wayland_cat *cat_of_surface(wl_surface *surface)
{
    for (int k = 0; surface && k < wayland.group.count; k++) {
        wayland_cat *cat = &wayland.cats[k];
        if (surface == cat->shown.surface || surface == cat->carrier.surface)
            return cat;
    }
    return NULL;
}

// ---- the step's calls, in the engine's order

void platform_move_window(pet_state_record *pet)
{
    wayland_cat *cat = cat_of(pet);
    if (cat->shown.layer && !cat->shown.closed)
        zwlr_layer_surface_v1_set_margin(cat->shown.layer, margin_top(cat), 0, 0, margin_left(cat));
}

void platform_present(pet_state_record *pet, int picture_changed)
{
    wayland_cat *cat = cat_of(pet);
    layer_window *shown = &cat->shown;
    if (!shown->surface || !shown->configured || shown->closed)
        return;
    shm_picture *current = cat->current;
    if (picture_changed && current && current->buffer) {
        attach_picture(shown->surface, current);
        wl_surface_damage_buffer(shown->surface, 0, 0, current->width, current->height);
        wl_surface_set_input_region(shown->surface, cat->region);
    }
    wl_surface_commit(shown->surface);
}

void show_carried_move(wayland_cat *cat)
{
    platform_move_window(cat->pet);
    platform_present(cat->pet, 0);
}

// Hidden, the surface goes; shown again, a new one is configured and drawn.
void platform_hide_window(pet_state_record *pet) { close_surface(&cat_of(pet)->shown); }

void platform_show_window(pet_state_record *pet)
{
    wayland_cat *cat = cat_of(pet);
    desktop_output *output = cat_output(cat);
    if (output && !cat->shown.surface) {
        choose_picture(cat);
        open_surface(cat, output);
        choose_shape(cat);
    }
}
