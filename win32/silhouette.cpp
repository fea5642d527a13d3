// The silhouette mask: reading its bits, and its cell count. It is read with the shared
// pictures (win32/drawing_surfaces.cpp) so that window shapes are built from memory.
#include "win32/silhouette.h"

#include "behaviour/cells.h"

int silhouette_cell_count(const silhouette_image *mask)
{
    if (!mask->bits || mask->columns <= 0 || mask->rows <= 0)
        return 0;
    int cells = mask->columns * mask->rows;
    return cells < sheet_image_count ? cells : sheet_image_count;
}

int read_silhouette_bits(HDC dc, HBITMAP bitmap, int width, int height, uint8_t *bits,
                         int *inverted)
{
    // The two colour entries come back with the bits.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[2];
    } info = {};
    info.header.biSize = sizeof info.header;
    info.header.biWidth = width;
    info.header.biHeight = height;
    info.header.biPlanes = 1;
    info.header.biBitCount = 1;
    info.header.biCompression = BI_RGB;
    if (GetDIBits(dc, bitmap, 0, (UINT)height, bits, (BITMAPINFO *)&info, DIB_RGB_COLORS) != height)
        return 0;
    const RGBQUAD *first = &info.colours[0];
    *inverted = first->rgbRed || first->rgbGreen || first->rgbBlue;
    return 1;
}
