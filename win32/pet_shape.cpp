// Window shapes that follow the cat's silhouette: a cell of the mask becomes a region of
// one-pixel-wide vertical strips. Mode 1 builds all 216 shapes once for the program and
// gives a window a copy on each change of frame; mode 2 builds the one it needs on each.
#include "win32/pet_shape.h"

#include <string.h>

#include "behaviour/allocation.h"
#include "behaviour/engine.h"
#include "behaviour/settings_values.h"
#include "behaviour/silhouette_strips.h"
#include "win32/silhouette.h"
#include "win32/program.h"

// py counts from the top of the mask; the rows are stored bottom-up.
static int is_silhouette_pixel(const void *, int32_t px, int32_t py)
{
    const silhouette_image &mask = program.silhouette;
    size_t row = (size_t)(mask.height - 1 - py);
    uint8_t byte = mask.bits[row * (size_t)mask.stride + (size_t)(px / 8)];
    if (mask.inverted)
        byte = (uint8_t)~byte;
    return (byte & (0x80 >> (px % 8))) != 0;
}

// A strip that cannot be created is simply missing from the shape.
HRGN build_scaled_shape_region(int index, int mirrored, int scale)
{
    const silhouette_image &image = program.silhouette;
    if (!image.bits || index < 0 || index >= silhouette_cell_count(&image))
        return NULL;
    silhouette_mask mask = {image.width,     image.height,        image.columns,
                            frame_cell_size, frame_cell_size, is_silhouette_pixel, NULL};
    static shape_strip strips[max_shape_strips];
    int count = silhouette_strips(&mask, index, mirrored, scale < 1 ? 1 : scale, strips,
                                  max_shape_strips);
    HRGN region = NULL;
    for (int k = 0; k < count; k++) {
        const shape_strip &s = strips[k];
        HRGN strip = CreateRectRgn(s.left, s.top, s.left + s.width, s.top + s.height);
        if (!strip)
            continue;
        if (!region) {
            region = strip;
            continue;
        }
        CombineRgn(region, region, strip, RGN_OR);
        DeleteObject(strip);
    }
    return region;
}

// Mode 1 gives the window a copy, never a table entry: the window frees what it is given.
// A cat at another scale than the tables' (carried to another monitor) gets its shape built.
static HRGN copy_precomputed_region(const pet_view_record &view)
{
    if (view.scale != program.regions_scale)
        return build_scaled_shape_region(view.cell, view.mirrored, view.scale);
    HRGN *table = view.mirrored ? program.regions_mirrored : program.regions_as_drawn;
    if (!table || view.cell < 0 || view.cell >= program.region_count)
        return NULL;
    HRGN copy = CreateRectRgn(0, 0, 0, 0);
    if (!copy)
        return NULL;
    // A cell without silhouette has no entry: the window then gets the empty copy.
    if (table[view.cell])
        CombineRgn(copy, table[view.cell], NULL, RGN_COPY);
    return copy;
}

void apply_shape_region(cat_record *cat)
{
    pet_view_record view = pet_view(cat->pet);
    cat->current_region = NULL;
    if (current_settings.mode == 1)
        cat->current_region = copy_precomputed_region(view);
    else
        cat->current_region = build_scaled_shape_region(view.cell, view.mirrored, view.scale);
    if (!cat->current_region)
        return;  // the window keeps the shape it had
    // A refused region stays ours and would leak; the window keeps its old shape.
    if (!SetWindowRgn(cat->window, cat->current_region, TRUE)) {
        DeleteObject(cat->current_region);
        cat->current_region = NULL;
    }
}

void platform_set_shape(pet_state_record *pet)
{
    cat_record *cat = cat_of(pet);
    if (cat)
        apply_shape_region(cat);
}

static HRGN *alloc_region_table(int count)
{
    size_t size = (size_t)count * sizeof(HRGN);
    HRGN *table = (HRGN *)alloc_or_quit(size);
    if (table)
        memset(table, 0, size);
    return table;
}

int precompute_shape_regions(int scale)
{
    release_shape_regions();
    int count = silhouette_cell_count(&program.silhouette);
    program.regions_as_drawn = alloc_region_table(count);
    if (!program.regions_as_drawn)
        return 0;
    program.regions_mirrored = alloc_region_table(count);
    if (!program.regions_mirrored)
        return 0;
    program.region_count = count;
    program.regions_scale = scale;
    for (int i = 0; i < count; i++)
        program.regions_as_drawn[i] = build_scaled_shape_region(i, 0, scale);
    for (int i = 0; i < count; i++)
        program.regions_mirrored[i] = build_scaled_shape_region(i, 1, scale);
    return 1;
}

// Mode 0: the window keeps its rectangle, but as a region of its own like the other modes.
// The window owns the region from here on; a refused one stays ours to release.
static void give_rectangle_shape(cat_record *cat)
{
    int size = pet_view(cat->pet).size;
    HRGN rectangle = CreateRectRgn(0, 0, size, size);
    if (rectangle && !SetWindowRgn(cat->window, rectangle, TRUE)) {
        DeleteObject(rectangle);
        rectangle = NULL;
    }
    cat->current_region = rectangle;
}

// The tables are made for the first cat's scale, and made again when a scale change leaves
// every cat at another.
static int shapes_wanted_at(int32_t scale)
{
    if (program.regions_as_drawn && program.regions_scale == scale)
        return 0;
    for (int k = 0; k < program.group.count; k++)
        if (program.cats[k].window && pet_view(program.group.pets[k]).scale != scale)
            return !program.regions_as_drawn;
    return 1;
}

int prepare_window_shape(cat_record *cat)
{
    switch (current_settings.mode) {
    case 0:
        give_rectangle_shape(cat);
        return 1;
    case 1: {
        int32_t scale = pet_view(cat->pet).scale;
        if (shapes_wanted_at(scale) && !precompute_shape_regions(scale))
            return 0;
        apply_shape_region(cat);
        return 1;
    }
    case 2:
        apply_shape_region(cat);
        return 1;
    default:
        return 1;  // no shape until the first change of frame
    }
}

static void release_region_table(HRGN **table)
{
    if (!*table)
        return;
    for (int i = 0; i < program.region_count; i++)
        if ((*table)[i])
            DeleteObject((*table)[i]);
    block_free(*table);
    *table = NULL;
}

void release_shape_regions(void)
{
    release_region_table(&program.regions_as_drawn);
    release_region_table(&program.regions_mirrored);
    program.region_count = 0;
    program.regions_scale = 0;
}
