// A cat window's shape: the cat's silhouette as X rectangles in modes 1 and 2, built once
// for every cell in mode 1 (for all the cats of one art and size), for each showing in
// mode 2; none in mode 0. The built-in cat's silhouette is its mask bitmap, a pack's the
// alpha of its sheet.
#include "x11/pet_shape.h"

#include <stdlib.h>
#include <string.h>

#include <X11/extensions/shape.h>

#include "behaviour/engine.h"
#include "behaviour/settings_values.h"
#include "behaviour/silhouette_strips.h"
#include "linux_common/artwork.h"
#include "resources/resource_ids.h"

static const art_image *silhouette;
static XRectangle mode2_rects[max_shape_strips];
static shape_strip built_in_strips[max_shape_strips];
// A pack's cell may hold more strips than a built-in one: room grown for the largest.
static XRectangle *pack_rects;
static shape_strip *pack_strips;
static size_t pack_room;

static int is_silhouette_pixel(const void *, int32_t px, int32_t py)
{
    return art_pixel(silhouette, (size_t)py * (size_t)silhouette->width + (size_t)px) != 0;
}

// A pack's sheet pixel inside the silhouette: the engine's rule, through the cell it is in.
static int is_pack_pixel(const void *data, int32_t px, int32_t py)
{
    const pet_art_record *art = (const pet_art_record *)data;
    int32_t cell = (py / art->cell_height) * art->columns + px / art->cell_width;
    uint32_t rgb;
    return pack_art_pixel(art, cell, px % art->cell_width, py % art->cell_height, &rgb);
}

// Room for the strips of one cell of art: the built-in arrays, or a pack's grown to fit;
// 0 when memory runs out.
static size_t strip_room(const pet_art_record *art, XRectangle **rects, shape_strip **strips)
{
    *rects = mode2_rects;
    *strips = built_in_strips;
    if (!art->rgba)
        return max_shape_strips;
    size_t wanted = (size_t)art->cell_width * (size_t)(art->cell_height / 2 + 1);
    if (wanted <= max_shape_strips)
        return max_shape_strips;
    if (wanted > pack_room) {
        XRectangle *grown_rects = (XRectangle *)realloc(pack_rects, wanted * sizeof(XRectangle));
        if (grown_rects)
            pack_rects = grown_rects;
        shape_strip *grown_strips = (shape_strip *)realloc(pack_strips, wanted * sizeof(shape_strip));
        if (grown_strips)
            pack_strips = grown_strips;
        if (!grown_rects || !grown_strips)
            return 0;
        pack_room = wanted;
    }
    *rects = pack_rects;
    *strips = pack_strips;
    return pack_room;
}

// The cell's silhouette strips as X rectangles, at most room of them.
static int build_shape(const pet_art_record *art, int index, int mirrored, int32_t width,
                       XRectangle *rects, shape_strip *strips, size_t room)
{
    silhouette_mask mask;
    int32_t scale;
    if (art->rgba) {
        mask = {art->sheet_width, art->sheet_height, art->columns, art->cell_width,
                art->cell_height, is_pack_pixel, art};
        scale = width / art->cell_width;
    } else {
        if (!silhouette)
            return 0;
        mask = {(int32_t)silhouette->width, (int32_t)silhouette->height,
                (int32_t)silhouette->width / frame_cell_size, frame_cell_size, frame_cell_size,
                is_silhouette_pixel, NULL};
        scale = width / frame_cell_size;
    }
    int count = silhouette_strips(&mask, index, mirrored, scale, strips, (int)room);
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
    free(pack_rects);
    free(pack_strips);
    pack_rects = 0;
    pack_strips = 0;
    pack_room = 0;
}

static int cell_count(const pet_art_record *art)
{
    int cells = art->rgba ? art->cells : sheet_image_count;
    return cells < max_kept_cells ? cells : max_kept_cells;
}

// A list is built in the cell's room, then copied to the end of the packed ones.
static int precompute_shapes(const pet_art_record *art, int32_t width, int32_t height)
{
    x11_kept_shapes *kept = &x11.kept_shapes;
    if (kept->rects && kept->art == art->rgba && kept->width == width && kept->height == height)
        return 1;
    free_shared_shapes();
    XRectangle *cell_rects;
    shape_strip *strips;
    size_t room = strip_room(art, &cell_rects, &strips);
    if (!room)
        return 0;
    size_t used = 0;
    size_t capacity = 0;
    for (int i = 0; i < cell_count(art) * 2; i++) {
        int count = build_shape(art, i / 2, i % 2, width, cell_rects, strips, room);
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
            memcpy(kept->rects + used, cell_rects, (size_t)count * sizeof(XRectangle));
        kept->starts[i] = used;
        kept->counts[i] = count;
        used += (size_t)count;
    }
    kept->art = art->rgba;
    kept->width = width;
    kept->height = height;
    return 1;
}

void apply_shape(x11_cat *cat)
{
    if (current_settings.mode == 0)
        return;
    pet_view_record view = pet_view(cat->pet);
    pet_art_record art = pet_art(cat->pet);
    const x11_kept_shapes *kept = &x11.kept_shapes;
    XRectangle *rects;
    shape_strip *strips;
    int count = 0;
    if (current_settings.mode == 1 && kept->rects && kept->art == art.rgba &&
        kept->width == view.width && kept->height == view.height && view.cell >= 0 &&
        view.cell < cell_count(&art)) {
        int list = view.cell * 2 + (view.mirrored ? 1 : 0);
        rects = kept->rects + kept->starts[list];
        count = kept->counts[list];
    } else {
        size_t room = strip_room(&art, &rects, &strips);
        if (room)
            count = build_shape(&art, view.cell, view.mirrored, view.width, rects, strips, room);
    }
    XShapeCombineRectangles(x11.display, cat->window, ShapeBounding, 0, 0, rects, count,
                            ShapeSet, Unsorted);
}

int make_shapes(x11_cat *cat)
{
    silhouette = artwork(IDB_SILHOUETTE);
    if (current_settings.mode != 1)
        return 1;
    pet_view_record view = pet_view(cat->pet);
    pet_art_record art = pet_art(cat->pet);
    return precompute_shapes(&art, view.width, view.height);
}

void platform_set_shape(pet_state_record *pet) { apply_shape(cat_of(pet)); }
