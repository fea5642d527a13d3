// Window shapes that follow the cat's silhouette: a cell of the mask becomes a region of
// one-pixel-wide vertical strips. Mode 1 builds all 216 shapes once for the program and
// gives a window a copy on each change of frame; mode 2 builds the one it needs on each.
// A pack's shapes come from its sheet's alpha, mode 1's once per sheet (win32/pack_pictures.h).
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
static HRGN region_of_strips(const shape_strip *strips, int count)
{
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

HRGN build_scaled_shape_region(int index, int mirrored, int scale)
{
    const silhouette_image &image = program.silhouette;
    if (!image.bits || index < 0 || index >= silhouette_cell_count(&image))
        return NULL;
    silhouette_mask mask = {image.width, image.height, image.columns, frame_cell_size,
                            frame_cell_size, is_silhouette_pixel, NULL};
    static shape_strip strips[max_shape_strips];
    int count = silhouette_strips(&mask, index, mirrored, scale < 1 ? 1 : scale, strips,
                                  max_shape_strips);
    return region_of_strips(strips, count);
}

// A pack's pixel is the cat's where its alpha is 128 or more; the mask's pixels are the
// sheet's.
static int is_pack_pixel(const void *data, int32_t px, int32_t py)
{
    const pet_art_record *art = (const pet_art_record *)data;
    return art->rgba[((size_t)py * (size_t)art->sheet_width + (size_t)px) * 4 + 3] >= 128;
}

HRGN build_pack_shape_region(const pack_pictures *pictures, int index, int mirrored, int scale)
{
    const pet_art_record &art = pictures->art;
    if (!art.rgba || index < 0 || index >= art.cells)
        return NULL;
    silhouette_mask mask = {art.sheet_width, art.sheet_height, art.columns, art.cell_width,
                            art.cell_height, is_pack_pixel, &art};
    // Every other pixel of every column, the most a cell can have.
    int most = art.cell_width * (art.cell_height / 2 + 1);
    shape_strip *strips = (shape_strip *)block_alloc((size_t)most * sizeof(shape_strip));
    if (!strips)
        return NULL;
    int count = silhouette_strips(&mask, index, mirrored, scale < 1 ? 1 : scale, strips, most);
    HRGN region = region_of_strips(strips, count);
    block_free(strips);
    return region;
}

// Mode 1 gives the window a copy, never a table entry: the window frees what it is given.
// A cat at another scale than the tables' (carried to another monitor) gets its shape built.
static HRGN copy_table_region(HRGN *table, int count, const pet_view_record &view)
{
    if (!table || view.cell < 0 || view.cell >= count)
        return NULL;
    HRGN copy = CreateRectRgn(0, 0, 0, 0);
    if (!copy)
        return NULL;
    // A cell without silhouette has no entry: the window then gets the empty copy.
    if (table[view.cell])
        CombineRgn(copy, table[view.cell], NULL, RGN_COPY);
    return copy;
}

static HRGN copy_precomputed_region(const pet_view_record &view)
{
    if (view.scale != program.regions_scale)
        return build_scaled_shape_region(view.cell, view.mirrored, view.scale);
    HRGN *table = view.mirrored ? program.regions_mirrored : program.regions_as_drawn;
    return copy_table_region(table, program.region_count, view);
}

static HRGN copy_pack_region(const pack_pictures *pictures, const pet_view_record &view)
{
    if (view.scale != pictures->regions_scale)
        return build_pack_shape_region(pictures, view.cell, view.mirrored, view.scale);
    HRGN *table = view.mirrored ? pictures->regions_mirrored : pictures->regions_as_drawn;
    return copy_table_region(table, pictures->region_count, view);
}

void apply_shape_region(cat_record *cat)
{
    pet_view_record view = pet_view(cat->pet);
    cat->current_region = NULL;
    if (cat->pictures && current_settings.mode == 1)
        cat->current_region = copy_pack_region(cat->pictures, view);
    else if (cat->pictures)
        cat->current_region =
            build_pack_shape_region(cat->pictures, view.cell, view.mirrored, view.scale);
    else if (current_settings.mode == 1)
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

// A pack's tables, for the first of its cats that needs them: the pack's other cats share
// them, and one at another scale builds its own shapes.
static int precompute_pack_regions(pack_pictures *pictures, int32_t scale)
{
    if (pictures->regions_as_drawn)
        return 1;
    int count = pictures->art.cells;
    pictures->regions_as_drawn = alloc_region_table(count);
    if (!pictures->regions_as_drawn)
        return 0;
    pictures->regions_mirrored = alloc_region_table(count);
    if (!pictures->regions_mirrored)
        return 0;
    pictures->region_count = count;
    pictures->regions_scale = scale;
    for (int i = 0; i < count; i++)
        pictures->regions_as_drawn[i] = build_pack_shape_region(pictures, i, 0, scale);
    for (int i = 0; i < count; i++)
        pictures->regions_mirrored[i] = build_pack_shape_region(pictures, i, 1, scale);
    return 1;
}

// Mode 0: the window keeps its rectangle, but as a region of its own like the other modes.
// The window owns the region from here on; a refused one stays ours to release.
static void give_rectangle_shape(cat_record *cat)
{
    pet_view_record view = pet_view(cat->pet);
    HRGN rectangle = CreateRectRgn(0, 0, view.width, view.height);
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
        if (cat->pictures) {
            if (!precompute_pack_regions(cat->pictures, scale))
                return 0;
        } else if (shapes_wanted_at(scale) && !precompute_shape_regions(scale)) {
            return 0;
        }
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

static void release_region_table(HRGN **table, int count)
{
    if (!*table)
        return;
    for (int i = 0; i < count; i++)
        if ((*table)[i])
            DeleteObject((*table)[i]);
    block_free(*table);
    *table = NULL;
}

void release_shape_regions(void)
{
    release_region_table(&program.regions_as_drawn, program.region_count);
    release_region_table(&program.regions_mirrored, program.region_count);
    program.region_count = 0;
    program.regions_scale = 0;
}

void release_pack_regions(pack_pictures *pictures)
{
    release_region_table(&pictures->regions_as_drawn, pictures->region_count);
    release_region_table(&pictures->regions_mirrored, pictures->region_count);
    pictures->region_count = 0;
    pictures->regions_scale = 0;
}
