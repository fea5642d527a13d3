// Window shapes that follow the cat's silhouette: a cell of the mask becomes a region of
// one-pixel-wide vertical strips. Mode 1 builds all 216 shapes once and gives the window a
// copy on each change of frame; mode 2 builds the one it needs on each change.
#include "win32/pet_shape.h"

#include <string.h>

#include "behaviour/placement.h"
#include "behaviour/allocation.h"
#include "behaviour/pet_state.h"
#include "behaviour/settings_values.h"
#include "behaviour/silhouette_strips.h"
#include "win32/silhouette.h"
#include "win32/desktop.h"
#include "win32/shell.h"

HRGN current_region;     // the system owns it once given; never released here
HRGN *regions_as_drawn;  // mode 1 only, image_count entries, none where a cell is empty
HRGN *regions_mirrored;

// py counts from the top of the mask; the rows are stored bottom-up.
static int is_silhouette_pixel(const void *, int32_t px, int32_t py)
{
    size_t row = (size_t)(silhouette_height - 1 - py);
    uint8_t byte = silhouette_bits[row * (size_t)silhouette_stride + (size_t)(px / 8)];
    if (silhouette_inverted)
        byte = (uint8_t)~byte;
    return (byte & (0x80 >> (px % 8))) != 0;
}

HRGN build_shape_region(int index, int mirrored)
{
    return build_scaled_shape_region(index, mirrored, pet_window_size() / frame_cell_size);
}

// A strip that cannot be created is simply missing from the shape.
HRGN build_scaled_shape_region(int index, int mirrored, int scale)
{
    if (!silhouette_bits)
        return NULL;
    silhouette_mask mask = {silhouette_width, silhouette_height, silhouette_columns,
                            is_silhouette_pixel, NULL};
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
static HRGN copy_precomputed_region(void)
{
    HRGN *table = pet_state->draw_mirrored ? regions_mirrored : regions_as_drawn;
    if (!table || pet_state->draw_image < 0 || pet_state->draw_image >= pet_state->image_count)
        return NULL;
    HRGN copy = CreateRectRgn(0, 0, 0, 0);
    if (!copy)
        return NULL;
    // A cell without silhouette has no entry: the window then gets the empty copy.
    if (table[pet_state->draw_image])
        CombineRgn(copy, table[pet_state->draw_image], NULL, RGN_COPY);
    return copy;
}

void apply_shape_region(HWND window)
{
    current_region = NULL;
    if (current_settings.mode == 1)
        current_region = copy_precomputed_region();
    else
        current_region = build_shape_region(pet_state->draw_image, pet_state->draw_mirrored);
    if (!current_region)
        return;  // the window keeps the shape it had
    // A refused region stays ours and would leak; the window keeps its old shape.
    if (!SetWindowRgn(window, current_region, TRUE)) {
        DeleteObject(current_region);
        current_region = NULL;
    }
}

static HRGN *alloc_region_table(void)
{
    size_t size = (size_t)pet_state->image_count * sizeof(HRGN);
    HRGN *table = (HRGN *)alloc_or_quit(size);
    if (table)
        memset(table, 0, size);
    return table;
}

int precompute_shape_regions(void)
{
    regions_as_drawn = alloc_region_table();
    if (!regions_as_drawn)
        return 0;
    regions_mirrored = alloc_region_table();
    if (!regions_mirrored)
        return 0;
    for (int i = 0; i < pet_state->image_count; i++)
        regions_as_drawn[i] = build_shape_region(i, 0);
    for (int i = 0; i < pet_state->image_count; i++)
        regions_mirrored[i] = build_shape_region(i, 1);
    return 1;
}

// Mode 0: the window keeps its rectangle, but as a region of its own like the other modes.
// The window owns the region from here on; a refused one stays ours to release.
static void give_rectangle_shape(HWND window)
{
    HRGN rectangle = CreateRectRgn(0, 0, pet_window_size(), pet_window_size());
    if (rectangle && !SetWindowRgn(window, rectangle, TRUE)) {
        DeleteObject(rectangle);
        rectangle = NULL;
    }
    current_region = rectangle;
}

int prepare_window_shape(HWND window)
{
    switch (current_settings.mode) {
    case 0:
        give_rectangle_shape(window);
        return 1;
    case 1:
        if (!precompute_shape_regions())
            return 0;
        apply_shape_region(window);
        return 1;
    case 2:
        apply_shape_region(window);
        return 1;
    default:
        return 1;  // no shape until the first change of frame
    }
}

static void release_region_table(HRGN **table)
{
    if (!*table)
        return;
    for (int i = 0; i < pet_state->image_count; i++)
        if ((*table)[i])
            DeleteObject((*table)[i]);
    seam_free(*table);
    *table = NULL;
}

void release_shape_regions(void)
{
    release_region_table(&regions_as_drawn);
    release_region_table(&regions_mirrored);
}
