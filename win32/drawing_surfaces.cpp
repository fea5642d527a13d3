// Making and releasing the drawing surfaces: the shared sprite sheet, silhouette mask and
// screen surface, made once at start-up, and each cat's backdrop surfaces and compose
// buffer. Shared pictures go with the last cat window, a cat's surfaces with its window.
#include "win32/drawing_surfaces.h"

#include <stdint.h>
#include <string.h>

#include "behaviour/allocation.h"
#include "behaviour/engine.h"
#include "behaviour/settings_values.h"
#include "win32/pet_shape.h"
#include "win32/silhouette.h"
#include "resources/resource_ids.h"
#include "win32/program.h"

static const char no_window_dc_text[] = "Fail to identify the window device context";
static const char no_surface_text[] = "Fail to create the window device context";
static const char no_bitmap_text[] = "Insufficient memory to create bitmap image";
static const char no_image_text[] = "Insufficient memory to load bitmap image";
static const char bad_image_text[] = "Unexpected error: Data error in bitmap image";

static HDC window_dc;  // a cat window's device context during a set-up only
static HWND window_dc_owner;

static void release_window_dc(void)
{
    if (window_dc)
        ReleaseDC(window_dc_owner, window_dc);
    window_dc = NULL;
    window_dc_owner = NULL;
}

static int take_window_dc(HWND window)
{
    window_dc = GetWindowDC(window);
    window_dc_owner = window;
    return window_dc != NULL;
}

// Reports a set-up failure of the shared pictures and releases what was made so far, so
// that nothing is left behind by a start-up that ends here.
static int give_up(const char *text)
{
    release_window_dc();
    fatal_warning(NULL, text);
    release_shared_pictures();
    return 0;
}

static int load_bitmap_size(int id, HBITMAP *bitmap, BITMAP *size)
{
    *bitmap = LoadBitmapA(program.instance, MAKEINTRESOURCEA(id));
    return *bitmap && GetObjectA(*bitmap, sizeof *size, size) != 0;
}

static int enough_cells(int columns, int rows) { return (int64_t)columns * rows >= sheet_image_count; }

// Reads the silhouette mask into program.silhouette; 0 after the failure has been reported.
static int load_silhouette(void)
{
    silhouette_image &mask = program.silhouette;
    BITMAP size;
    if (!load_bitmap_size(IDB_SILHOUETTE, &program.silhouette_bitmap, &size))
        return give_up(no_image_text);
    mask.width = size.bmWidth;
    mask.height = size.bmHeight;
    mask.columns = mask.width / frame_cell_size;
    mask.rows = mask.height / frame_cell_size;
    if (!enough_cells(mask.columns, mask.rows))
        return give_up(bad_image_text);

    mask.stride = ((mask.width + 7) / 8 + 3) / 4 * 4;
    size_t bytes = (size_t)mask.stride * (size_t)mask.height;
    mask.bits = (uint8_t *)alloc_or_quit(bytes);
    if (!mask.bits) {
        release_window_dc();
        release_shared_pictures();  // already told, and the cat windows are gone
        return 0;
    }
    memset(mask.bits, 0, bytes);

    // Read before the bitmap is selected anywhere. A failed read leaves an empty mask.
    read_silhouette_bits(program.silhouette_surface, program.silhouette_bitmap, mask.width,
                         mask.height, mask.bits, &mask.inverted);
    SelectObject(program.silhouette_surface, program.silhouette_bitmap);
    return 1;
}

int create_shared_pictures(HWND window)
{
    if (!take_window_dc(window))
        return give_up(no_window_dc_text);
    int backdrop_mode = current_settings.mode == 0;
    if (backdrop_mode) {
        program.screen_surface = CreateDCA("DISPLAY", NULL, NULL, NULL);
        if (!program.screen_surface)
            return give_up(no_surface_text);
    } else {
        program.silhouette_surface = CreateCompatibleDC(window_dc);
        if (!program.silhouette_surface)
            return give_up(no_surface_text);
    }
    program.sheet_surface = CreateCompatibleDC(window_dc);
    if (!program.sheet_surface)
        return give_up(no_surface_text);
    if (!backdrop_mode && !load_silhouette())
        return 0;
    BITMAP size;
    if (!load_bitmap_size(IDB_SPRITES, &program.sheet_bitmap, &size))
        return give_up(no_image_text);
    program.sheet_columns = size.bmWidth / frame_cell_size;
    program.sheet_rows = size.bmHeight / frame_cell_size;
    if (!enough_cells(program.sheet_columns, program.sheet_rows))
        return give_up(bad_image_text);
    SelectObject(program.sheet_surface, program.sheet_bitmap);
    release_window_dc();
    return 1;
}

static void release_surface(HDC *surface, HBITMAP *bitmap)
{
    if (*surface)
        DeleteDC(*surface);
    *surface = NULL;
    if (bitmap) {
        if (*bitmap)
            DeleteObject(*bitmap);
        *bitmap = NULL;
    }
}

// Only what exists is released, and every handle is cleared after its release.
void release_shared_pictures(void)
{
    release_surface(&program.sheet_surface, &program.sheet_bitmap);
    release_surface(&program.screen_surface, NULL);
    release_surface(&program.silhouette_surface, &program.silhouette_bitmap);
    release_shape_regions();
    release_pack_pictures();
    // Kept for the whole run and let go with the last window, which is the end of the run.
    block_free(program.silhouette.bits);
    memset(&program.silhouette, 0, sizeof program.silhouette);
    program.sheet_columns = 0;
    program.sheet_rows = 0;
}

// A bitmap of the cat window's size: 42 by 42 times the scale, a pack's cell times the scale.
static HBITMAP create_cell_bitmap(int width, int height)
{
    return CreateCompatibleBitmap(window_dc, width, height);
}

static int create_surface(HDC *surface, HBITMAP *bitmap, HBITMAP made)
{
    *bitmap = made;
    *surface = CreateCompatibleDC(window_dc);
    if (!*surface || !*bitmap)
        return 0;
    SelectObject(*surface, *bitmap);
    return 1;
}

static int cat_failed(cat_record *cat, const char **failure, const char *text)
{
    *failure = text;
    release_window_dc();
    release_cat_surfaces(cat);
    return 0;
}

int create_cat_surfaces(cat_record *cat, const char **failure)
{
    if (!take_window_dc(cat->window))
        return cat_failed(cat, failure, no_window_dc_text);
    pet_view_record view = pet_view(cat->pet);
    int width = view.width, height = view.height;
    // A pack's cat draws from its sheet's pictures, made with the first cat showing it.
    pet_art_record art = pet_art(cat->pet);
    cat->pictures = NULL;
    if (art.rgba && !(cat->pictures = pictures_for_art(&art)))
        return cat_failed(cat, failure, no_bitmap_text);
    if (current_settings.mode == 0 &&
        (!create_surface(&cat->backdrop, &cat->backdrop_bitmap, create_cell_bitmap(width, height)) ||
         !create_surface(&cat->sprite_scratch, &cat->scratch_bitmap,
                         create_cell_bitmap(width, height)) ||
         !create_surface(&cat->mask_scratch, &cat->mask_bitmap,
                         CreateBitmap(width, height, 1, 1, NULL))))
        return cat_failed(cat, failure, no_bitmap_text);
    // compose_buffer keeps the default colours (black text, white background) for the run:
    // the mode 0 composition depends on them.
    if (!create_surface(&cat->compose_buffer, &cat->compose_bitmap,
                        create_cell_bitmap(width, height)))
        return cat_failed(cat, failure, no_bitmap_text);
    // Only above scale 1, so that a cat at scale 1 holds exactly the objects it always did;
    // a pack's cat enlarges straight from its sheet.
    if (!cat->pictures && view.size != frame_cell_size &&
        !create_surface(&cat->unscaled_cell, &cat->unscaled_bitmap,
                        create_cell_bitmap(frame_cell_size, frame_cell_size)))
        return cat_failed(cat, failure, no_bitmap_text);
    release_window_dc();
    return 1;
}

void release_cat_surfaces(cat_record *cat)
{
    release_surface(&cat->compose_buffer, &cat->compose_bitmap);
    release_surface(&cat->backdrop, &cat->backdrop_bitmap);
    release_surface(&cat->sprite_scratch, &cat->scratch_bitmap);
    release_surface(&cat->mask_scratch, &cat->mask_bitmap);
    release_surface(&cat->unscaled_cell, &cat->unscaled_bitmap);
}

// Everything of the cat is made as at start-up, so a scale change leaves nothing of the old
// size; mode 1's shapes are made anew at the new scale.
int remake_cat_surfaces(cat_record *cat)
{
    release_cat_surfaces(cat);
    const char *failure = NULL;
    if (!create_cat_surfaces(cat, &failure)) {
        fatal_warning(NULL, failure);
        destroy_cat_windows();
        return 0;
    }
    return prepare_window_shape(cat);
}
