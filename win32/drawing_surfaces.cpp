// Making and releasing the pet window's drawing surfaces: the sprite sheet, the silhouette
// mask and its bits, the backdrop surfaces of mode 0 and the compose buffer. Everything is
// made once at start-up and released once, when the pet window is destroyed.
#include "win32/drawing_surfaces.h"

#include <stdint.h>
#include <string.h>

#include "behaviour/placement.h"
#include "behaviour/allocation.h"
#include "behaviour/pet_state.h"
#include "behaviour/settings_values.h"
#include "win32/pet_shape.h"
#include "win32/silhouette.h"
#include "resources/resource_ids.h"
#include "win32/desktop.h"
#include "win32/shell.h"
#include "win32/artwork.h"

HDC backdrop;
HDC sprite_scratch;
HDC mask_scratch;
HDC screen_surface;
HDC compose_buffer;
HDC silhouette_surface;
HDC unscaled_cell;

// The bitmaps the surfaces hold, each released after its surface.
static HBITMAP backdrop_bitmap;
static HBITMAP scratch_bitmap;
static HBITMAP mask_bitmap;
static HBITMAP compose_bitmap;
static HBITMAP sheet_bitmap;
static HBITMAP silhouette_bitmap;
static HBITMAP unscaled_bitmap;

static HDC window_dc;        // the pet window's device context during the set-up only
static HWND window_dc_owner;

// Reports a set-up failure and releases what was made so far, so that nothing is left
// behind by a start-up that ends here.
static int give_up(const char *text)
{
    fatal_warning(NULL, text);
    release_drawing_surfaces();
    return 0;
}

static int load_bitmap_size(int id, HBITMAP *bitmap, BITMAP *size)
{
    *bitmap = LoadBitmapA(module_instance, MAKEINTRESOURCEA(id));
    return *bitmap && GetObjectA(*bitmap, sizeof *size, size) != 0;
}

static int enough_cells(int columns, int rows)
{
    return (int64_t)columns * rows >= pet_state->image_count;
}

// The window's size: 42 by 42 times the scale.
static HBITMAP create_cell_bitmap(void)
{
    return CreateCompatibleBitmap(window_dc, pet_window_size(), pet_window_size());
}

// Only above scale 1, so that a run at scale 1 holds exactly the objects it always did.
static int create_unscaled_cell(void)
{
    if (pet_window_size() == frame_cell_size)
        return 1;
    unscaled_cell = CreateCompatibleDC(window_dc);
    unscaled_bitmap = CreateCompatibleBitmap(window_dc, frame_cell_size, frame_cell_size);
    if (!unscaled_cell || !unscaled_bitmap)
        return 0;
    SelectObject(unscaled_cell, unscaled_bitmap);
    return 1;
}

static int create_backdrop_surfaces(void)
{
    backdrop = CreateCompatibleDC(window_dc);
    sprite_scratch = CreateCompatibleDC(window_dc);
    mask_scratch = CreateCompatibleDC(window_dc);
    screen_surface = CreateDCA("DISPLAY", NULL, NULL, NULL);
    return backdrop && sprite_scratch && mask_scratch && screen_surface;
}

static int create_backdrop_bitmaps(void)
{
    backdrop_bitmap = create_cell_bitmap();
    scratch_bitmap = create_cell_bitmap();
    mask_bitmap = CreateBitmap(pet_window_size(), pet_window_size(), 1, 1, NULL);
    if (!backdrop_bitmap || !scratch_bitmap || !mask_bitmap)
        return 0;
    SelectObject(backdrop, backdrop_bitmap);
    SelectObject(sprite_scratch, scratch_bitmap);
    SelectObject(mask_scratch, mask_bitmap);
    return 1;
}

// Reads the silhouette mask into silhouette_bits; 0 after the failure has been reported.
static int load_silhouette(void)
{
    BITMAP size;
    if (!load_bitmap_size(IDB_SILHOUETTE, &silhouette_bitmap, &size))
        return give_up("Insufficient memory to load bitmap image");
    silhouette_width = size.bmWidth;
    silhouette_height = size.bmHeight;
    silhouette_columns = silhouette_width / frame_cell_size;
    silhouette_rows = silhouette_height / frame_cell_size;
    if (!enough_cells(silhouette_columns, silhouette_rows))
        return give_up("Unexpected error: Data error in bitmap image");

    silhouette_stride = ((silhouette_width + 7) / 8 + 3) / 4 * 4;
    size_t bytes = (size_t)silhouette_stride * (size_t)silhouette_height;
    silhouette_bits = (uint8_t *)alloc_or_quit(bytes);
    if (!silhouette_bits) {
        release_drawing_surfaces();  // already told, and the pet window is gone
        return 0;
    }
    memset(silhouette_bits, 0, bytes);

    // Bottom-up rows, one bit a pixel; the two colour entries come back with the bits.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[2];
    } info = {};
    info.header.biSize = sizeof info.header;
    info.header.biWidth = silhouette_width;
    info.header.biHeight = silhouette_height;
    info.header.biPlanes = 1;
    info.header.biBitCount = 1;
    info.header.biCompression = BI_RGB;
    // Read before the bitmap is selected anywhere. A failed read leaves an empty mask.
    GetDIBits(silhouette_surface, silhouette_bitmap, 0, (UINT)silhouette_height, silhouette_bits,
              (BITMAPINFO *)&info, DIB_RGB_COLORS);
    SelectObject(silhouette_surface, silhouette_bitmap);
    const RGBQUAD *first = &info.colours[0];
    silhouette_inverted = first->rgbRed || first->rgbGreen || first->rgbBlue;
    return 1;
}

int create_drawing_surfaces(HWND window)
{
    window_dc = GetWindowDC(window);
    window_dc_owner = window;
    if (!window_dc)
        return give_up("Fail to identify the window device context");

    int backdrop_mode = current_settings.mode == 0;
    if (backdrop_mode) {
        if (!create_backdrop_surfaces())
            return give_up("Fail to create the window device context");
    } else {
        silhouette_surface = CreateCompatibleDC(window_dc);
        if (!silhouette_surface)
            return give_up("Fail to create the window device context");
    }
    compose_buffer = CreateCompatibleDC(window_dc);
    sheet_surface = CreateCompatibleDC(window_dc);
    if (!compose_buffer || !sheet_surface)
        return give_up("Fail to create the window device context");

    if (backdrop_mode) {
        if (!create_backdrop_bitmaps())
            return give_up("Insufficient memory to create bitmap image");
    } else if (!load_silhouette()) {
        return 0;
    }

    compose_bitmap = create_cell_bitmap();
    if (!compose_bitmap || !create_unscaled_cell())
        return give_up("Insufficient memory to create bitmap image");
    BITMAP size;
    if (!load_bitmap_size(IDB_SPRITES, &sheet_bitmap, &size))
        return give_up("Insufficient memory to load bitmap image");
    sheet_columns = size.bmWidth / frame_cell_size;
    sheet_rows = size.bmHeight / frame_cell_size;
    if (!enough_cells(sheet_columns, sheet_rows))
        return give_up("Unexpected error: Data error in bitmap image");

    // compose_buffer keeps the default colours (black text, white background) for the run:
    // the mode 0 composition depends on them.
    SelectObject(compose_buffer, compose_bitmap);
    SelectObject(sheet_surface, sheet_bitmap);
    ReleaseDC(window, window_dc);
    window_dc = NULL;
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

// Safe to call twice and after a set-up that stopped half-way: only what exists is
// released, and every handle is cleared after its release.
void release_drawing_surfaces(void)
{
    if (window_dc) {
        ReleaseDC(window_dc_owner, window_dc);
        window_dc = NULL;
    }
    release_surface(&sheet_surface, &sheet_bitmap);
    release_surface(&compose_buffer, &compose_bitmap);
    release_surface(&backdrop, &backdrop_bitmap);
    release_surface(&sprite_scratch, &scratch_bitmap);
    release_surface(&mask_scratch, &mask_bitmap);
    release_surface(&screen_surface, NULL);
    release_surface(&silhouette_surface, &silhouette_bitmap);
    release_surface(&unscaled_cell, &unscaled_bitmap);
    release_shape_regions();
    // Kept for the whole run and let go with the window, which is the end of the run.
    seam_free(silhouette_bits);
    silhouette_bits = NULL;
    sheet_columns = 0;
    sheet_rows = 0;
}

// Everything is made as at start-up, so a scale change leaves nothing of the old size.
int remake_drawing_surfaces(HWND window)
{
    release_drawing_surfaces();
    if (!create_drawing_surfaces(window))
        return 0;
    return prepare_window_shape(window);
}
