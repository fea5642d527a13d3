// A pack sheet's pictures: its RGBA pixels become a colour bitmap (black outside the
// silhouette) and a monochrome mask (1 outside), drawn with the sprite rule, mask ANDed then
// colour ORed, so that no colour of the pack is taken for transparent. Made once per sheet:
// the engine gives cats of one pack the same pixels.
#include "win32/pack_pictures.h"

#include <string.h>

#include "behaviour/allocation.h"
#include "win32/artwork.h"
#include "win32/pet_shape.h"
#include "win32/program.h"

static int release_one(pack_pictures *pictures)
{
    release_pack_regions(pictures);
    if (pictures->colour_surface)
        DeleteDC(pictures->colour_surface);
    if (pictures->colour_bitmap)
        DeleteObject(pictures->colour_bitmap);
    if (pictures->mask_surface)
        DeleteDC(pictures->mask_surface);
    if (pictures->mask_bitmap)
        DeleteObject(pictures->mask_bitmap);
    *pictures = pack_pictures();
    return 0;
}

// The colour and mask bitmaps of the sheet, each in a memory surface of its own.
static int make_pictures(pack_pictures *pictures, const pet_art_record *art)
{
    *pictures = pack_pictures();
    pictures->art = *art;
    int width = art->sheet_width, height = art->sheet_height;
    BITMAPINFO format = top_down_format(width, height);
    void *pixels = NULL;
    pictures->colour_bitmap = CreateDIBSection(NULL, &format, DIB_RGB_COLORS, &pixels, NULL, 0);
    // CreateBitmap takes rows of whole 16-bit words.
    size_t stride = ((size_t)width + 15) / 16 * 2;
    uint8_t *bits = (uint8_t *)block_alloc(stride * (size_t)height);
    if (!pictures->colour_bitmap || !pixels || !bits) {
        block_free(bits);
        return release_one(pictures);
    }
    memset(bits, 0, stride * (size_t)height);
    uint8_t *out = (uint8_t *)pixels;
    const uint8_t *in = art->rgba;
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++, in += 4, out += 4) {
            int inside = in[3] >= 128;
            out[0] = inside ? in[2] : 0;  // blue, green, red, unused
            out[1] = inside ? in[1] : 0;
            out[2] = inside ? in[0] : 0;
            out[3] = 0;
            if (!inside)
                bits[(size_t)y * stride + (size_t)(x / 8)] |= (uint8_t)(0x80 >> (x % 8));
        }
    }
    pictures->mask_bitmap = CreateBitmap(width, height, 1, 1, bits);
    block_free(bits);
    pictures->colour_surface = CreateCompatibleDC(NULL);
    pictures->mask_surface = CreateCompatibleDC(NULL);
    if (!pictures->mask_bitmap || !pictures->colour_surface || !pictures->mask_surface)
        return release_one(pictures);
    SelectObject(pictures->colour_surface, pictures->colour_bitmap);
    SelectObject(pictures->mask_surface, pictures->mask_bitmap);
    return 1;
}

pack_pictures *pictures_for_art(const pet_art_record *art)
{
    if (!art->rgba)
        return NULL;
    for (int k = 0; k < program.pack_sheet_count; k++)
        if (program.pack_sheets[k].art.rgba == art->rgba)
            return &program.pack_sheets[k];
    if (program.pack_sheet_count >= max_cats)
        return NULL;
    pack_pictures *pictures = &program.pack_sheets[program.pack_sheet_count];
    if (!make_pictures(pictures, art))
        return NULL;
    program.pack_sheet_count++;
    return pictures;
}

void release_pack_pictures(void)
{
    for (int k = 0; k < program.pack_sheet_count; k++)
        release_one(&program.pack_sheets[k]);
    program.pack_sheet_count = 0;
}

// A negative source width walks the cell from its right edge: column k gets width - 1 - k.
static void stretch_cell(const pack_pictures *pictures, HDC source, HDC target, int x, int y,
                         int width, int height, int cell, int mirrored, DWORD operation)
{
    const pet_art_record &art = pictures->art;
    int left = cell % art.columns * art.cell_width;
    int top = cell / art.columns * art.cell_height;
    if (mirrored)
        StretchBlt(target, x, y, width, height, source, left + art.cell_width - 1, top,
                   -art.cell_width, art.cell_height, operation);
    else
        StretchBlt(target, x, y, width, height, source, left, top, art.cell_width,
                   art.cell_height, operation);
}

void draw_pack_cell(const pack_pictures *pictures, HDC target, int x, int y, int width,
                    int height, int cell, int mirrored, int keyed)
{
    const pet_art_record &art = pictures->art;
    if (art.columns <= 0 || cell < 0 || cell >= art.cells)
        return;
    // COLORONCOLOR copies pixels, never mixes: each sprite pixel an exact block.
    int old_mode = SetStretchBltMode(target, COLORONCOLOR);
    if (keyed)
        stretch_cell(pictures, pictures->mask_surface, target, x, y, width, height, cell,
                     mirrored, SRCAND);
    stretch_cell(pictures, pictures->colour_surface, target, x, y, width, height, cell, mirrored,
                 keyed ? SRCPAINT : SRCCOPY);
    SetStretchBltMode(target, old_mode);
}
