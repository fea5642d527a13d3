// The sprite sheet's cells, plain or with the key colour transparent, and bitmaps enlarged
// in exact blocks.
#include "win32/artwork.h"

#include "behaviour/allocation.h"
#include "behaviour/dialog_scale.h"
#include "behaviour/cells.h"
#include "win32/program.h"

enum { cell = frame_cell_size };

void copy_cell(HDC target, int image, int mirrored)
{
    int columns = program.sheet_columns;
    HDC sheet_surface = program.sheet_surface;
    if (columns <= 0 || image < 0)
        return;
    int column = image % columns;
    int row = image / columns;
    if (!mirrored) {
        BitBlt(target, 0, 0, cell, cell, sheet_surface, column * cell, row * cell, SRCCOPY);
        return;
    }
    // A negative source width walks the cell from its right edge: column k gets 41 - k.
    StretchBlt(target, 0, 0, cell, cell, sheet_surface, (column + 1) * cell - 1, row * cell, -cell,
               cell, SRCCOPY);
}

// Relies on the blit rules: colour to monochrome gives 1 where a pixel equals the source's
// background colour; monochrome to colour gives 0 the text colour and 1 the background colour.
// Draws the cell held in scratch (size by size) onto target with the key colour transparent.
static void draw_keyed_scratch(HDC target, int x, int y, int size, HDC scratch, HDC mask)
{
    SetBkColor(scratch, key_colour);
    BitBlt(mask, 0, 0, size, size, scratch, 0, 0, SRCCOPY);
    // Black under the cat (the target's text colour), the target kept elsewhere.
    BitBlt(target, x, y, size, size, mask, 0, 0, SRCAND);
    // The cat on black: 0 bits keep the cell (white text), 1 bits blacken it.
    SetTextColor(scratch, RGB(255, 255, 255));
    SetBkColor(scratch, RGB(0, 0, 0));
    BitBlt(scratch, 0, 0, size, size, mask, 0, 0, SRCAND);
    BitBlt(target, x, y, size, size, scratch, 0, 0, SRCPAINT);
}

void draw_keyed_cell(HDC target, int x, int y, int image, int mirrored, HDC scratch, HDC mask)
{
    copy_cell(scratch, image, mirrored);
    draw_keyed_scratch(target, x, y, cell, scratch, mask);
}

// The key colour survives the enlargement exactly: COLORONCOLOR copies pixels, never mixes.
void draw_scaled_keyed_cell(HDC target, int size, int image, int mirrored, HDC cell_surface,
                            HDC scratch, HDC mask)
{
    copy_cell(cell_surface, image, mirrored);
    SetStretchBltMode(scratch, COLORONCOLOR);
    StretchBlt(scratch, 0, 0, size, size, cell_surface, 0, 0, cell, cell, SRCCOPY);
    draw_keyed_scratch(target, 0, 0, size, scratch, mask);
}

BITMAPINFO top_down_format(int width, int height)
{
    BITMAPINFO format = {};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = width;
    format.bmiHeader.biHeight = -height;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    return format;
}

// The pixels are read as 32-bit top-down rows, which enlarge_picture takes as they are.
HBITMAP enlarged_bitmap(HBITMAP bitmap, int scale)
{
    BITMAP size;
    if (!bitmap || scale < 1 || !GetObjectA(bitmap, sizeof size, &size) || size.bmWidth <= 0 ||
        size.bmHeight <= 0)
        return NULL;
    int width = size.bmWidth, height = size.bmHeight;
    BITMAPINFO format = top_down_format(width, height);
    size_t bytes = (size_t)width * height * 4;
    unsigned char *pixels = (unsigned char *)block_alloc(bytes);
    unsigned char *blocks = (unsigned char *)block_alloc(bytes * scale * scale);
    HDC screen = GetDC(NULL);
    HBITMAP result = NULL;
    if (pixels && blocks && screen &&
        GetDIBits(screen, bitmap, 0, (UINT)height, pixels, &format, DIB_RGB_COLORS) == height) {
        enlarge_picture(pixels, width, height, 4, scale, blocks);
        format = top_down_format(width * scale, height * scale);
        result = CreateDIBitmap(screen, &format.bmiHeader, CBM_INIT, blocks, &format,
                                DIB_RGB_COLORS);
    }
    if (screen)
        ReleaseDC(NULL, screen);
    block_free(pixels);
    block_free(blocks);
    return result;
}
