// A cat's input region on Wayland: the cat's silhouette in surface units, so that clicks
// beside the cat reach the window beneath. Mode 1 keeps one per cell and mirroring once
// made, for all the cats; mode 2 makes each anew.
#include "wayland/pet_shape.h"

#include <string.h>

#include "behaviour/engine.h"
#include "behaviour/settings_values.h"
#include "behaviour/silhouette_strips.h"
#include "resources/resource_ids.h"
#include "wayland/artwork.h"

static const art_image *silhouette;

static int is_silhouette_pixel(const void *, int32_t px, int32_t py)
{
    return art_pixel(silhouette, (size_t)py * (size_t)silhouette->width + (size_t)px) != 0;
}

// The strips in the pictures' pixels, as surface units of b pixels: outward to whole units
// when b does not divide them.
static wl_region *make_region(int image, int mirrored, int32_t size, int32_t b)
{
    wl_region *region = wl_compositor_create_region(wayland.compositor);
    if (!silhouette)
        return region;
    static shape_strip strips[max_shape_strips];
    silhouette_mask mask = {(int32_t)silhouette->width, (int32_t)silhouette->height,
                            (int32_t)silhouette->width / frame_cell_size, frame_cell_size,
                            frame_cell_size, is_silhouette_pixel,
                            NULL};
    int count = silhouette_strips(&mask, image, mirrored, size / frame_cell_size, strips,
                                  max_shape_strips);
    for (int k = 0; k < count; k++) {
        int32_t left = strips[k].left / b, top = strips[k].top / b;
        int32_t right = (strips[k].left + strips[k].width + b - 1) / b;
        int32_t bottom = (strips[k].top + strips[k].height + b - 1) / b;
        wl_region_add(region, left, top, right - left, bottom - top);
    }
    return region;
}

static void forget_region(wayland_cat *cat)
{
    if (cat->region && !cat->region_kept)
        wl_region_destroy(cat->region);
    cat->region = NULL;
    cat->region_kept = 0;
}

// The cats' kept regions at a size and buffer scale, those of another gone. A surface
// copies the region it is given, so none of them is in use.
static void keep_regions_at(int32_t size, int32_t b)
{
    wayland_kept_regions *kept = &wayland.kept_regions;
    if (kept->size == size && kept->buffer_scale == b)
        return;
    for (int i = 0; i < sheet_image_count * 2; i++)
        if (kept->cells[i])
            wl_region_destroy(kept->cells[i]);
    memset(kept, 0, sizeof *kept);
    kept->size = size;
    kept->buffer_scale = b;
}

static int32_t buffer_scale_of(const wayland_cat *cat)
{
    return cat->shown.buffer_scale > 0 ? cat->shown.buffer_scale : 1;
}

void choose_shape(wayland_cat *cat)
{
    pet_view_record view = pet_view(cat->pet);
    int32_t b = buffer_scale_of(cat);
    forget_region(cat);
    if (view.cell < 0 || view.cell >= sheet_image_count)
        return;
    wayland_kept_regions *kept = &wayland.kept_regions;
    if (current_settings.mode != 2 && kept->size == view.size && kept->buffer_scale == b) {
        int list = view.cell * 2 + (view.mirrored ? 1 : 0);
        if (!kept->cells[list])
            kept->cells[list] = make_region(view.cell, view.mirrored, view.size, b);
        cat->region = kept->cells[list];
        cat->region_kept = 1;
        return;
    }
    cat->region = make_region(view.cell, view.mirrored, view.size, b);
}

// 1 while a cat other than this one shows a kept region: they stay, and this cat makes its
// own when its size or buffer scale is another.
static int kept_regions_in_use(const wayland_cat *cat)
{
    for (int k = 0; k < wayland.group.count; k++)
        if (&wayland.cats[k] != cat && wayland.cats[k].region_kept)
            return 1;
    return 0;
}

int make_shapes(wayland_cat *cat)
{
    silhouette = artwork(IDB_SILHOUETTE);
    if (current_settings.mode != 2 && !kept_regions_in_use(cat))
        keep_regions_at(pet_view(cat->pet).size, buffer_scale_of(cat));
    choose_shape(cat);
    return 1;
}

void free_shapes(wayland_cat *cat) { forget_region(cat); }

void free_shared_shapes(void) { keep_regions_at(0, 0); }

void platform_set_shape(pet_state_record *pet) { choose_shape(cat_of(pet)); }
