// The pet's input region on Wayland: the cat's silhouette in surface units, so that clicks
// beside the cat reach the window beneath. Mode 1 keeps one per cell and mirroring once made;
// mode 2 makes each anew.
#include "wayland/pet_shape.h"

#include <stdlib.h>

#include "behaviour/pet_state.h"
#include "behaviour/placement.h"
#include "behaviour/settings_values.h"
#include "behaviour/silhouette_strips.h"
#include "resources/resource_ids.h"
#include "wayland/artwork.h"
#include "wayland/desktop.h"
#include "wayland/pet_window.h"

static const art_image *silhouette;
static wl_region **kept_regions;  // mode 1: image_count * 2
static wl_region *current_region;
static int current_region_kept;

static int is_silhouette_pixel(const void *, int32_t px, int32_t py)
{
    return art_pixel(silhouette, (size_t)py * (size_t)silhouette->width + (size_t)px) != 0;
}

// The strips in the pictures' pixels, as surface units of b pixels: outward to whole units
// when b does not divide them.
static wl_region *make_region(int image, int mirrored, int32_t b)
{
    wl_region *region = wl_compositor_create_region(compositor);
    if (!silhouette)
        return region;
    static shape_strip strips[max_shape_strips];
    silhouette_mask mask = {(int32_t)silhouette->width, (int32_t)silhouette->height,
                            (int32_t)silhouette->width / frame_cell_size, is_silhouette_pixel,
                            NULL};
    int count = silhouette_strips(&mask, image, mirrored, pet_window_size() / frame_cell_size,
                                  strips, max_shape_strips);
    for (int k = 0; k < count; k++) {
        int32_t left = strips[k].left / b, top = strips[k].top / b;
        int32_t right = (strips[k].left + strips[k].width + b - 1) / b;
        int32_t bottom = (strips[k].top + strips[k].height + b - 1) / b;
        wl_region_add(region, left, top, right - left, bottom - top);
    }
    return region;
}

static void forget_current_region(void)
{
    if (current_region && !current_region_kept)
        wl_region_destroy(current_region);
    current_region = NULL;
}

void choose_shape(void)
{
    int32_t b = pet_buffer_scale();
    int list = pet_cell_list();
    forget_current_region();
    if (list < 0)
        return;
    if (kept_regions) {
        if (!kept_regions[list])
            kept_regions[list] = make_region(pet_state->draw_image, pet_state->draw_mirrored, b);
        current_region = kept_regions[list];
        current_region_kept = 1;
        return;
    }
    current_region = make_region(pet_state->draw_image, pet_state->draw_mirrored, b);
    current_region_kept = 0;
}

int make_shapes(void)
{
    silhouette = artwork(IDB_SILHOUETTE);
    if (current_settings.mode != 2) {
        kept_regions = (wl_region **)calloc((size_t)pet_state->image_count * 2, sizeof *kept_regions);
        if (!kept_regions)
            return 0;
    }
    choose_shape();
    return 1;
}

void free_shapes(void)
{
    forget_current_region();
    for (int i = 0; kept_regions && i < pet_state->image_count * 2; i++)
        if (kept_regions[i])
            wl_region_destroy(kept_regions[i]);
    free(kept_regions);
    kept_regions = NULL;
}

wl_region *shape_region(void) { return current_region; }

void platform_set_shape(void) { choose_shape(); }
