// A cat's pictures on Wayland: wl_shm buffers of the cell, every sprite pixel an s by s
// block, clear around the cat. Mode 1 keeps each cell's, as drawn and as mirrored, from its
// first showing on, within a budget, once for all the cats; otherwise, and in mode 2, the
// frame is drawn into one of the cat's few scratch pictures that the compositor is not
// holding. Mode 0 (a backdrop captured from the screen) cannot be had on Wayland: the
// program runs it as mode 1 (pet_window.cpp).
#include "wayland/pet_picture.h"

#include <string.h>

#include "behaviour/engine.h"
#include "behaviour/settings_values.h"
#include "resources/resource_ids.h"
#include "wayland/artwork.h"

static const art_image *sprites;
static const uint32_t key_colour = 0xffff00;

enum { kept_pictures_budget = 2 * 1024 * 1024 };

static uint32_t cell_pixel(int image, int mirrored, int cx, int cy)
{
    int columns = sprites->width / frame_cell_size;
    int x = (image % columns) * frame_cell_size + (mirrored ? frame_cell_size - 1 - cx : cx);
    int y = (image / columns) * frame_cell_size + cy;
    if (x >= sprites->width || y >= sprites->height)
        return key_colour;
    return art_pixel(sprites, (size_t)y * (size_t)sprites->width + (size_t)x);
}

// The cell, every sprite pixel an s by s block, clear where the key colour is.
static void draw_cell(shm_picture *picture, int image, int mirrored)
{
    int size = picture->width;
    int scale = size / frame_cell_size;
    if (!sprites || sprites->width < frame_cell_size || image < 0 || scale < 1)
        return;
    for (int y = 0; y < size; y++) {
        uint32_t *row = picture->pixels + (size_t)y * (size_t)size;
        for (int x = 0; x < size; x++) {
            uint32_t pixel = cell_pixel(image, mirrored, x / scale, y / scale);
            row[x] = pixel == key_colour ? 0 : 0xff000000 | pixel;
        }
    }
}

static int keeps_pictures(void) { return current_settings.mode != 2; }

// Mode 1's kept pictures at a new size (0: none), those of the old one gone.
static int keep_pictures_at(int32_t size)
{
    wayland_kept_pictures *kept = &wayland.kept_pictures;
    if (kept->size == size && (size == 0 || kept->pool.base))
        return 1;
    for (int i = 0; i < sheet_image_count * 2; i++)
        free_picture(&kept->cells[i]);
    close_picture_pool(&kept->pool);
    kept->bytes = 0;
    kept->size = 0;
    if (size == 0)
        return 1;
    size_t slot = (size_t)size * (size_t)size * 4;
    if (!open_picture_pool(&kept->pool, wayland.shm, kept_pictures_budget + slot))
        return 0;
    kept->size = size;
    return 1;
}

// The current frame's picture: kept, made and kept, or drawn into a free scratch one.
static shm_picture *frame_picture(wayland_cat *cat)
{
    pet_view_record view = pet_view(cat->pet);
    int size = cat->picture_size;
    size_t bytes = (size_t)size * (size_t)size * 4;
    wayland_kept_pictures *kept = &wayland.kept_pictures;
    if (keeps_pictures() && kept->size == size && view.cell >= 0 && view.cell < sheet_image_count) {
        shm_picture *cell = &kept->cells[view.cell * 2 + (view.mirrored ? 1 : 0)];
        if (cell->buffer)
            return cell;
        if (kept->bytes + bytes <= kept_pictures_budget &&
            carve_picture(&kept->pool, size, size, cell)) {
            kept->bytes += bytes;
            draw_cell(cell, view.cell, view.mirrored);
            return cell;
        }
    }
    shm_picture *free_one = &cat->scratch[0];
    for (int i = 0; i < cat_scratch_pictures; i++) {
        if (!cat->scratch[i].busy && &cat->scratch[i] != cat->current) {
            free_one = &cat->scratch[i];
            break;
        }
    }
    draw_cell(free_one, view.cell, view.mirrored);
    return free_one;
}

// 1 while a cat other than this one shows the kept pictures' size: they stay, and this cat
// draws its own.
static int kept_size_in_use(const wayland_cat *cat)
{
    for (int k = 0; k < wayland.group.count; k++) {
        const wayland_cat *other = &wayland.cats[k];
        if (other != cat && other->pool.base && other->picture_size == wayland.kept_pictures.size)
            return 1;
    }
    return 0;
}

int make_pictures(wayland_cat *cat)
{
    sprites = artwork(IDB_SPRITES);
    int size = pet_view(cat->pet).size;
    cat->picture_size = size;
    size_t slot = (size_t)size * (size_t)size * 4;
    if (!open_picture_pool(&cat->pool, wayland.shm, (cat_scratch_pictures + 1) * slot))
        return 0;
    int ok = carve_picture(&cat->pool, size, size, &cat->blank);
    for (int i = 0; i < cat_scratch_pictures; i++)
        ok = ok && carve_picture(&cat->pool, size, size, &cat->scratch[i]);
    if (keeps_pictures() && !kept_size_in_use(cat))
        ok = ok && keep_pictures_at(size);
    if (ok)
        cat->current = frame_picture(cat);
    return ok;
}

void free_pictures(wayland_cat *cat)
{
    for (int i = 0; i < cat_scratch_pictures; i++)
        free_picture(&cat->scratch[i]);
    free_picture(&cat->blank);
    close_picture_pool(&cat->pool);
    cat->current = NULL;
}

void free_shared_pictures(void) { keep_pictures_at(0); }

void choose_picture(wayland_cat *cat) { cat->current = frame_picture(cat); }

void platform_capture_backdrop(pet_state_record *, int32_t, int32_t) {}  // no mode 0 here

void platform_set_picture(pet_state_record *pet) { choose_picture(cat_of(pet)); }
