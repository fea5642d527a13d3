// A cat window's shape: the cat's silhouette as X rectangles in modes 1 and 2, built once
// for every cell in mode 1 (for all the cats of one size), for each showing in mode 2; none
// in mode 0.
#include "x11/pet_shape.h"

#include <stdlib.h>
#include <string.h>

#include <X11/extensions/shape.h>

#include "behaviour/engine.h"
#include "behaviour/settings_values.h"
#include "behaviour/silhouette_strips.h"
#include "linux_common/artwork.h"
#include "resources/resource_ids.h"

// Fits each cat window to its cat's silhouette by turning the silhouette sheet's strips for a cell
// into X rectangles and setting them as the window's bounding shape. make_shapes loads the sheet
// and, in mode 1, packs the rectangles of every sheet cell, drawn and mirrored, at one size into
// the shared x11.kept_shapes. apply_shape then takes a cell's list from there when the size
// matches, or builds it afresh into mode2_rects. make_shapes has to run first: until the sheet is
// loaded, build_shape gives no rectangles.
static const art_image *silhouette;
// One cell's scratch list, overwritten by every build in either mode.
static XRectangle mode2_rects[max_shape_strips];

static int is_silhouette_pixel(const void *, int32_t px, int32_t py)
{
    return art_pixel(silhouette, (size_t)py * (size_t)silhouette->width + (size_t)px) != 0;
}

// The cell's silhouette strips as X rectangles.
static int build_shape(int index, int mirrored, int32_t size, XRectangle *rects)
{
    if (!silhouette)
        return 0;
    // The sheet as a grid of frame_cell_size squares, as many columns as fit across its width; any
    // nonzero pixel is inside.
    silhouette_mask mask = {(int32_t)silhouette->width, (int32_t)silhouette->height,
                            (int32_t)silhouette->width / frame_cell_size, frame_cell_size,
                            frame_cell_size, is_silhouette_pixel,
                            NULL};
    static shape_strip strips[max_shape_strips];
    // size / frame_cell_size is the scale: if a cell were 32 pixels, a size of 96 gives 3.
    int count = silhouette_strips(&mask, index, mirrored, size / frame_cell_size,
                                  strips, max_shape_strips);
    for (int k = 0; k < count; k++) {
        XRectangle rect = {(short)strips[k].left, (short)strips[k].top,
                           (unsigned short)strips[k].width, (unsigned short)strips[k].height};
        rects[k] = rect;
    }
    return count;
}

void free_shared_shapes(void)
{
    free(x11.kept_shapes.rects);
    memset(&x11.kept_shapes, 0, sizeof x11.kept_shapes);
}

// A list is built in mode2_rects, then copied to the end of the packed ones.
static int precompute_shapes(int32_t size)
{
    x11_kept_shapes *kept = &x11.kept_shapes;
    if (kept->rects && kept->size == size)
        return 1;
    free_shared_shapes();
    size_t used = 0;
    size_t capacity = 0;
    // Even i is cell i/2 as drawn, odd i mirrored, the same index apply_shape looks up as cell*2 +
    // mirrored.
    for (int i = 0; i < sheet_image_count * 2; i++) {
        int count = build_shape(i / 2, i % 2, size, mode2_rects);
        if (used + (size_t)count > capacity || !kept->rects) {
            size_t wanted = capacity ? capacity * 2 : 4096;
            while (used + (size_t)count > wanted)
                wanted *= 2;
            XRectangle *grown = (XRectangle *)realloc(kept->rects, wanted * sizeof(XRectangle));
            if (!grown)
                return 0;
            kept->rects = grown;
            capacity = wanted;
        }
        if (count > 0)
            memcpy(kept->rects + used, mode2_rects, (size_t)count * sizeof(XRectangle));
        // Offsets, not pointers, since a later realloc may move the block.
        kept->starts[i] = used;
        kept->counts[i] = count;
        used += (size_t)count;
    }
    // Set only once every list is in, so apply_shape never matches a half-built set.
    kept->size = size;
    return 1;
}

void apply_shape(x11_cat *cat)
{
    if (current_settings.mode == 0)
        return;
    pet_view_record view = pet_view(cat->pet);
    const x11_kept_shapes *kept = &x11.kept_shapes;
    const XRectangle *rects = mode2_rects;
    int count;
    // Pack cells, other sizes and modes other than 1 fall back to building afresh.
    if (current_settings.mode == 1 && kept->rects && kept->size == view.size && view.cell >= 0 &&
        view.cell < sheet_image_count) {
        int list = view.cell * 2 + (view.mirrored ? 1 : 0);
        rects = kept->rects + kept->starts[list];
        count = kept->counts[list];
    } else {
        count = build_shape(view.cell, view.mirrored, view.size, mode2_rects);
    }
    XShapeCombineRectangles(x11.display, cat->window, ShapeBounding, 0, 0, (XRectangle *)rects,
                            count, ShapeSet, Unsorted);
}

int make_shapes(x11_cat *cat)
{
    silhouette = artwork(IDB_SILHOUETTE);
    return current_settings.mode != 1 || precompute_shapes(pet_view(cat->pet).size);
}

void platform_set_shape(pet_state_record *pet) { apply_shape(cat_of(pet)); }
