// A cat's input region on Wayland: the cat's silhouette (the built-in cat's, or a pack's
// alpha) in surface units, so that clicks beside the cat reach the window beneath. Mode 1
// keeps one per cell and mirroring once made, for all the cats of one art and size; mode 2
// makes each anew.
#include "wayland/pet_shape.h"

#include <string.h>

#include "behaviour/engine.h"
#include "behaviour/pack.h"
#include "behaviour/settings_values.h"
#include "behaviour/silhouette_strips.h"
#include "resources/resource_ids.h"
#include "wayland/artwork.h"

static const art_image *silhouette;

static int is_silhouette_pixel(const void *, int32_t px, int32_t py)
{
    return art_pixel(silhouette, (size_t)py * (size_t)silhouette->width + (size_t)px) != 0;
}

// A pack's sheet: the cat is where the alpha is 128 or more.
static int is_pack_pixel(const void *data, int32_t px, int32_t py)
{
    const pet_art_record *art = (const pet_art_record *)data;
    return art->rgba[((size_t)py * (size_t)art->sheet_width + (size_t)px) * 4 + 3] >= 128;
}

// The strips in the pictures' pixels, as surface units of b pixels: outward to whole units
// when b does not divide them.
static wl_region *make_region(const pet_art_record *art, int image, int mirrored, int32_t scale,
                              int32_t b)
{
    wl_region *region = wl_compositor_create_region(wayland.compositor);
    // Room for the densest cell of the largest pack; only what a cell fills is ever touched.
    static shape_strip strips[pack_max_cell * (pack_max_cell / 2 + 1)];
    silhouette_mask mask;
    if (art->rgba) {
        silhouette_mask pack_mask = {art->sheet_width, art->sheet_height, art->columns,
                                     art->cell_width, art->cell_height, is_pack_pixel, art};
        mask = pack_mask;
    } else if (silhouette) {
        silhouette_mask cat_mask = {(int32_t)silhouette->width, (int32_t)silhouette->height,
                                    (int32_t)silhouette->width / frame_cell_size,
                                    frame_cell_size, frame_cell_size, is_silhouette_pixel, NULL};
        mask = cat_mask;
    } else {
        return region;
    }
    int room = most_shape_strips(mask.cell_width, mask.cell_height);
    if (room > (int)(sizeof strips / sizeof strips[0]))
        return region;
    int count = silhouette_strips(&mask, image, mirrored, scale, strips, room);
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

// The cats' kept regions of an art at a size and buffer scale, those of another gone. A
// surface copies the region it is given, so none of them is in use.
static void keep_regions_at(int32_t width, int32_t height, int32_t b, const uint8_t *art)
{
    wayland_kept_regions *kept = &wayland.kept_regions;
    if (kept->width == width && kept->height == height && kept->buffer_scale == b &&
        kept->art == art)
        return;
    for (int i = 0; i < sheet_image_count * 2; i++)
        if (kept->cells[i])
            wl_region_destroy(kept->cells[i]);
    memset(kept, 0, sizeof *kept);
    kept->width = width;
    kept->height = height;
    kept->buffer_scale = b;
    kept->art = art;
}

static int32_t buffer_scale_of(const wayland_cat *cat)
{
    return cat->shown.buffer_scale > 0 ? cat->shown.buffer_scale : 1;
}

void choose_shape(wayland_cat *cat)
{
    pet_view_record view = pet_view(cat->pet);
    pet_art_record art = pet_art(cat->pet);
    int32_t b = buffer_scale_of(cat);
    forget_region(cat);
    if (view.cell < 0 || view.cell >= art.cells)
        return;
    wayland_kept_regions *kept = &wayland.kept_regions;
    if (current_settings.mode != 2 && view.cell < sheet_image_count && kept->width == view.width &&
        kept->height == view.height && kept->buffer_scale == b && kept->art == art.rgba) {
        int list = view.cell * 2 + (view.mirrored ? 1 : 0);
        if (!kept->cells[list])
            kept->cells[list] = make_region(&art, view.cell, view.mirrored, view.scale, b);
        cat->region = kept->cells[list];
        cat->region_kept = 1;
        return;
    }
    cat->region = make_region(&art, view.cell, view.mirrored, view.scale, b);
}

// 1 while a cat other than this one shows a kept region: they stay, and this cat makes its
// own when its art, size or buffer scale is another.
static int kept_regions_in_use(const wayland_cat *cat)
{
    for (int k = 0; k < wayland.group.count; k++)
        if (&wayland.cats[k] != cat && wayland.cats[k].region_kept)
            return 1;
    return 0;
}

int make_shapes(wayland_cat *cat)
{
    pet_art_record art = pet_art(cat->pet);
    if (!art.rgba)
        silhouette = artwork(IDB_SILHOUETTE);
    pet_view_record view = pet_view(cat->pet);
    if (current_settings.mode != 2 && !kept_regions_in_use(cat))
        keep_regions_at(view.width, view.height, buffer_scale_of(cat), art.rgba);
    choose_shape(cat);
    return 1;
}

void free_shapes(wayland_cat *cat) { forget_region(cat); }

void free_shared_shapes(void) { keep_regions_at(0, 0, 0, NULL); }

void platform_set_shape(pet_state_record *pet) { choose_shape(cat_of(pet)); }
