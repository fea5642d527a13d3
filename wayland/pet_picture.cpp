// The pet's pictures on Wayland: wl_shm buffers of the cell, every sprite pixel an s by s
// block, clear around the cat. Mode 1 keeps each cell's, as drawn and as mirrored, from its
// first showing on, within a budget; otherwise, and in mode 2, the frame is drawn into one of
// a few scratch pictures that the compositor is not holding. Mode 0 (a backdrop captured from
// the screen) cannot be had on Wayland: the program runs it as mode 1 (main.cpp).
#include "wayland/pet_picture.h"

#include <stdlib.h>

#include "behaviour/pet_state.h"
#include "behaviour/placement.h"
#include "behaviour/settings_values.h"
#include "resources/resource_ids.h"
#include "wayland/artwork.h"
#include "wayland/pet_window.h"

static const art_image *sprites;
static const uint32_t key_colour = 0xffff00;

enum { kept_pictures_budget = 2 * 1024 * 1024, scratch_count = 3 };
static picture_pool pool;
static shm_picture *kept;        // mode 1: image_count * 2; no buffer until first shown
static size_t kept_bytes;
static shm_picture scratch[scratch_count];
static shm_picture blank;        // the carrier's: nothing to see, nothing to click
static shm_picture *current;     // the picture of the frame being shown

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

// The current frame's picture: kept, made and kept, or drawn into a free scratch one.
static shm_picture *frame_picture(void)
{
    int list = pet_cell_list();
    int size = pet_window_size();
    size_t bytes = (size_t)size * (size_t)size * 4;
    if (kept && list >= 0) {
        if (kept[list].buffer)
            return &kept[list];
        if (kept_bytes + bytes <= kept_pictures_budget &&
            carve_picture(&pool, size, size, &kept[list])) {
            kept_bytes += bytes;
            draw_cell(&kept[list], pet_state->draw_image, pet_state->draw_mirrored);
            return &kept[list];
        }
    }
    shm_picture *free_one = &scratch[0];
    for (int i = 0; i < scratch_count; i++) {
        if (!scratch[i].busy && &scratch[i] != current) {
            free_one = &scratch[i];
            break;
        }
    }
    draw_cell(free_one, pet_state->draw_image, pet_state->draw_mirrored);
    return free_one;
}

int make_pictures(void)
{
    sprites = artwork(IDB_SPRITES);
    int size = pet_window_size();
    size_t slot = (size_t)size * (size_t)size * 4;
    int mode1 = current_settings.mode != 2;
    size_t bytes = (scratch_count + 1) * slot + (mode1 ? kept_pictures_budget + slot : 0);
    if (!open_picture_pool(&pool, bytes))
        return 0;
    int ok = carve_picture(&pool, size, size, &blank);
    for (int i = 0; i < scratch_count; i++)
        ok = ok && carve_picture(&pool, size, size, &scratch[i]);
    if (mode1) {
        kept = (shm_picture *)calloc((size_t)pet_state->image_count * 2, sizeof *kept);
        ok = ok && kept;
    }
    if (ok)
        current = frame_picture();
    return ok;
}

void free_pictures(void)
{
    for (int i = 0; kept && i < pet_state->image_count * 2; i++)
        free_picture(&kept[i]);
    free(kept);
    kept = NULL;
    kept_bytes = 0;
    for (int i = 0; i < scratch_count; i++)
        free_picture(&scratch[i]);
    free_picture(&blank);
    close_picture_pool(&pool);
    current = NULL;
}

void choose_picture(void) { current = frame_picture(); }

shm_picture *shown_picture(void) { return current; }

shm_picture *blank_picture(void) { return &blank; }

void platform_capture_backdrop(int32_t, int32_t) {}  // no mode 0 here

void platform_set_picture(void) { choose_picture(); }
