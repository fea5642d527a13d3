// The pet window's shape: the cat's silhouette as X rectangles in modes 1 and 2, built once
// for every cell in mode 1, for each showing in mode 2; none in mode 0.
#include "x11/pet_shape.h"

#include <stdlib.h>
#include <string.h>

#include <X11/extensions/shape.h>

#include "behaviour/pet_state.h"
#include "behaviour/placement.h"
#include "behaviour/settings_values.h"
#include "behaviour/silhouette_strips.h"
#include "linux_common/artwork.h"
#include "resources/resource_ids.h"
#include "x11/desktop.h"
#include "x11/pet_window.h"

static const art_image *silhouette;

// Shapes: one list of rectangles per cell and mirroring; mode 1 builds them all at once,
// packed one after another (a list is mostly far shorter than the most it may hold).
static XRectangle *shape_rects;    // mode 1: image_count * 2 lists, list i at shape_starts[i]
static size_t *shape_starts;
static int *shape_counts;
static XRectangle mode2_rects[max_shape_strips];

static int is_silhouette_pixel(const void *, int32_t px, int32_t py)
{
    return art_pixel(silhouette, (size_t)py * (size_t)silhouette->width + (size_t)px) != 0;
}

// The cell's silhouette strips as X rectangles.
static int build_shape(int index, int mirrored, XRectangle *rects)
{
    if (!silhouette)
        return 0;
    silhouette_mask mask = {(int32_t)silhouette->width, (int32_t)silhouette->height,
                            (int32_t)silhouette->width / frame_cell_size, is_silhouette_pixel,
                            NULL};
    static shape_strip strips[max_shape_strips];
    int count = silhouette_strips(&mask, index, mirrored, pet_window_size() / frame_cell_size,
                                  strips, max_shape_strips);
    for (int k = 0; k < count; k++) {
        XRectangle rect = {(short)strips[k].left, (short)strips[k].top,
                           (unsigned short)strips[k].width, (unsigned short)strips[k].height};
        rects[k] = rect;
    }
    return count;
}

// A list is built in mode2_rects, then copied to the end of the packed ones.
static int precompute_shapes(void)
{
    int lists = pet_state->image_count * 2;
    shape_starts = (size_t *)calloc((size_t)lists, sizeof(size_t));
    shape_counts = (int *)calloc((size_t)lists, sizeof(int));
    if (!shape_starts || !shape_counts)
        return 0;
    size_t used = 0;
    size_t capacity = 0;
    for (int i = 0; i < lists; i++) {
        int count = build_shape(i / 2, i % 2, mode2_rects);
        if (used + (size_t)count > capacity) {
            size_t wanted = capacity ? capacity * 2 : 4096;
            while (used + (size_t)count > wanted)
                wanted *= 2;
            XRectangle *grown = (XRectangle *)realloc(shape_rects, wanted * sizeof(XRectangle));
            if (!grown)
                return 0;
            shape_rects = grown;
            capacity = wanted;
        }
        if (count > 0)
            memcpy(shape_rects + used, mode2_rects, (size_t)count * sizeof(XRectangle));
        shape_starts[i] = used;
        shape_counts[i] = count;
        used += (size_t)count;
    }
    return 1;
}

void apply_shape(void)
{
    if (current_settings.mode == 0)
        return;
    const XRectangle *rects = mode2_rects;
    int count;
    if (current_settings.mode == 1 && shape_counts && pet_state->draw_image >= 0 &&
        pet_state->draw_image < pet_state->image_count) {
        int list = pet_state->draw_image * 2 + (pet_state->draw_mirrored ? 1 : 0);
        rects = shape_rects ? shape_rects + shape_starts[list] : mode2_rects;
        count = shape_counts[list];
    } else {
        count = build_shape(pet_state->draw_image, pet_state->draw_mirrored, mode2_rects);
    }
    XShapeCombineRectangles(display, pet_window, ShapeBounding, 0, 0, (XRectangle *)rects, count,
                            ShapeSet, Unsorted);
}

int make_shapes(void)
{
    silhouette = artwork(IDB_SILHOUETTE);
    return current_settings.mode != 1 || precompute_shapes();
}

void free_shapes(void)
{
    free(shape_rects);
    free(shape_starts);
    free(shape_counts);
    shape_rects = 0;
    shape_starts = 0;
    shape_counts = 0;
}

void platform_set_shape(void) { apply_shape(); }
