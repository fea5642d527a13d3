// A cat's pictures on Wayland: wl_shm buffers of the cell, every sprite pixel an s by s
// block, clear around the cat, from the built-in cat's sprites or a pack's sheet. Mode 1
// keeps each cell's, as drawn and as mirrored, from its first showing on, within a budget,
// once for all the cats of one art and size; otherwise, and in mode 2, the frame is drawn
// into one of the cat's few scratch pictures that the compositor is not holding. Mode 0 (a
// backdrop captured from the screen) cannot be had on Wayland: the program runs it as mode 1
// (pet_window.cpp).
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

// The picture's pixel for sprite pixel cx, cy of the cell: opaque, or 0 (clear) outside
// the cat, from the built-in cat's sprites (where the key colour is clear) or a pack's sheet
// (where its alpha is).
static uint32_t drawn_pixel(const pet_art_record *art, int image, int mirrored, int cx, int cy)
{
    if (art->rgba) {
        uint32_t rgb;
        int x = mirrored ? art->cell_width - 1 - cx : cx;
        return pack_art_pixel(art, image, x, cy, &rgb) ? 0xff000000 | rgb : 0;
    }
    uint32_t pixel = cell_pixel(image, mirrored, cx, cy);
    return pixel == key_colour ? 0 : 0xff000000 | pixel;
}

// The cell, every sprite pixel an s by s block.
static void draw_cell(shm_picture *picture, const pet_art_record *art, int image, int mirrored)
{
    int scale = art->cell_width > 0 ? picture->width / art->cell_width : 0;
    if (image < 0 || image >= art->cells || scale < 1 ||
        picture->height < art->cell_height * scale ||
        (!art->rgba && (!sprites || sprites->width < frame_cell_size))) {
        memset(picture->pixels, 0, (size_t)picture->width * (size_t)picture->height * 4);
        return;  // nothing to draw: clear rather than a frame before
    }
    for (int cy = 0; cy < art->cell_height; cy++) {
        uint32_t *row = picture->pixels + (size_t)cy * (size_t)scale * (size_t)picture->width;
        for (int cx = 0; cx < art->cell_width; cx++) {
            uint32_t pixel = drawn_pixel(art, image, mirrored, cx, cy);
            for (int a = 0; a < scale; a++)
                row[cx * scale + a] = pixel;
        }
        for (int b = 1; b < scale; b++)
            memcpy(row + (size_t)b * (size_t)picture->width, row, (size_t)picture->width * 4);
    }
}

static int keeps_pictures(void) { return current_settings.mode != 2; }

// Mode 1's kept pictures of an art at a new size (0 by 0: none), those of the old gone.
static int keep_pictures_at(int32_t width, int32_t height, const uint8_t *art)
{
    wayland_kept_pictures *kept = &wayland.kept_pictures;
    if (kept->width == width && kept->height == height && kept->art == art &&
        (width == 0 || kept->pool.base))
        return 1;
    for (int i = 0; i < sheet_image_count * 2; i++)
        free_picture(&kept->cells[i]);
    close_picture_pool(&kept->pool);
    kept->bytes = 0;
    kept->width = 0;
    kept->height = 0;
    kept->art = NULL;
    if (width == 0 || height == 0)
        return 1;
    size_t slot = (size_t)width * (size_t)height * 4;
    if (!open_picture_pool(&kept->pool, wayland.shm, kept_pictures_budget + slot))
        return 0;
    kept->width = width;
    kept->height = height;
    kept->art = art;
    return 1;
}

// Whether the kept pictures are this cat's: its art at its size.
static int kept_pictures_fit(const wayland_cat *cat)
{
    const wayland_kept_pictures *kept = &wayland.kept_pictures;
    return kept->width == cat->picture_width && kept->height == cat->picture_height &&
           kept->art == cat->picture_art;
}

// The current frame's picture: kept, made and kept, or drawn into a free scratch one.
static shm_picture *frame_picture(wayland_cat *cat)
{
    pet_view_record view = pet_view(cat->pet);
    pet_art_record art = pet_art(cat->pet);
    int32_t width = cat->picture_width, height = cat->picture_height;
    size_t bytes = (size_t)width * (size_t)height * 4;
    wayland_kept_pictures *kept = &wayland.kept_pictures;
    if (keeps_pictures() && kept_pictures_fit(cat) && view.cell >= 0 &&
        view.cell < sheet_image_count && view.cell < art.cells) {
        shm_picture *cell = &kept->cells[view.cell * 2 + (view.mirrored ? 1 : 0)];
        if (cell->buffer)
            return cell;
        if (kept->bytes + bytes <= kept_pictures_budget &&
            carve_picture(&kept->pool, width, height, cell)) {
            kept->bytes += bytes;
            draw_cell(cell, &art, view.cell, view.mirrored);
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
    draw_cell(free_one, &art, view.cell, view.mirrored);
    return free_one;
}

// 1 while a cat other than this one shows the kept pictures' art and size: they stay, and
// this cat draws its own.
static int kept_pictures_in_use(const wayland_cat *cat)
{
    for (int k = 0; k < wayland.group.count; k++) {
        const wayland_cat *other = &wayland.cats[k];
        if (other != cat && other->pool.base && kept_pictures_fit(other))
            return 1;
    }
    return 0;
}

int make_pictures(wayland_cat *cat)
{
    pet_view_record view = pet_view(cat->pet);
    pet_art_record art = pet_art(cat->pet);
    if (!art.rgba)
        sprites = artwork(IDB_SPRITES);
    int32_t width = view.width, height = view.height;
    cat->picture_width = width;
    cat->picture_height = height;
    cat->picture_art = art.rgba;
    size_t slot = (size_t)width * (size_t)height * 4;
    if (!open_picture_pool(&cat->pool, wayland.shm, (cat_scratch_pictures + 1) * slot))
        return 0;
    int ok = carve_picture(&cat->pool, width, height, &cat->blank);
    for (int i = 0; i < cat_scratch_pictures; i++)
        ok = ok && carve_picture(&cat->pool, width, height, &cat->scratch[i]);
    if (keeps_pictures() && !kept_pictures_in_use(cat))
        ok = ok && keep_pictures_at(width, height, art.rgba);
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

void free_shared_pictures(void) { keep_pictures_at(0, 0, NULL); }

void choose_picture(wayland_cat *cat) { cat->current = frame_picture(cat); }

void platform_capture_backdrop(pet_state_record *, int32_t, int32_t) {}  // no mode 0 here

void platform_set_picture(pet_state_record *pet) { choose_picture(cat_of(pet)); }
