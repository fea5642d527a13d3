// Regions read back as strips, and masks painted with GDI.
#include "support/regions.h"

#include <gtest/gtest.h>

#include <algorithm>

std::vector<strip> mirror_strips(std::vector<strip> strips)
{
    for (strip &s : strips)
        s.x = 41 - s.x;
    std::sort(strips.begin(), strips.end());
    return strips;
}

// The region's pixels as strips, read with GetRegionData over a square three cells wide
// centred on the cell, so that a strip reaching past the cell shows its true length.
std::vector<strip> strips_of_region(HRGN region)
{
    if (!region)
        return {};
    enum { lo = -42, hi = 84, span = hi - lo };
    DWORD size = GetRegionData(region, 0, NULL);
    std::vector<unsigned char> buffer(size ? size : sizeof(RGNDATAHEADER));
    RGNDATA *data = (RGNDATA *)buffer.data();
    if (!size || GetRegionData(region, size, data) != size) {
        ADD_FAILURE() << "GetRegionData failed on " << region;
        return {};
    }
    std::vector<unsigned char> grid((size_t)span * span);
    const RECT *rects = (const RECT *)data->Buffer;
    for (DWORD i = 0; i < data->rdh.nCount; i++)
        for (int y = std::max<int>(rects[i].top, lo); y < std::min<int>(rects[i].bottom, hi); y++)
            for (int x = std::max<int>(rects[i].left, lo); x < std::min<int>(rects[i].right, hi); x++)
                grid[(size_t)(y - lo) * span + (x - lo)] = 1;
    return column_runs(lo, hi, [&](int x, int y) { return grid[(size_t)(y - lo) * span + (x - lo)] != 0; });
}

// The window's shape as strips; *type receives GetWindowRgn's answer (ERROR: no region).
std::vector<strip> strips_of_window(HWND window, int *type)
{
    HRGN probe = CreateRectRgn(0, 0, 0, 0);
    *type = GetWindowRgn(window, probe);
    std::vector<strip> strips = *type == ERROR ? std::vector<strip>() : strips_of_region(probe);
    DeleteObject(probe);
    return strips;
}

int mask_stride(int width) { return ((width + 7) / 8 + 3) / 4 * 4; }

// A black monochrome bitmap with the given rectangles white, read back as the program
// reads its mask: bottom-up rows, one bit a pixel, rows padded to four bytes.
std::vector<uint8_t> paint_mask(int width, int height, const std::vector<RECT> &white)
{
    HBITMAP bitmap = CreateBitmap(width, height, 1, 1, NULL);
    HDC surface = CreateCompatibleDC(NULL);
    HGDIOBJ old = SelectObject(surface, bitmap);
    PatBlt(surface, 0, 0, width, height, BLACKNESS);
    for (const RECT &r : white)
        PatBlt(surface, r.left, r.top, r.right - r.left, r.bottom - r.top, WHITENESS);
    SelectObject(surface, old);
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
    std::vector<uint8_t> bits((size_t)mask_stride(width) * height);
    int lines = GetDIBits(surface, bitmap, 0, height, bits.data(), (BITMAPINFO *)&info, DIB_RGB_COLORS);
    EXPECT_EQ(height, lines) << "GetDIBits of the painted mask";
    DeleteDC(surface);
    DeleteObject(bitmap);
    return bits;
}

// The program's own silhouette mask (bitmap 107 of this executable) as 32-bit colours,
// read once. The cat is every pixel that is not black.
struct mask_picture {
    std::vector<uint32_t> pixels;  // top-down rows
    int width, height;
};

static const mask_picture &program_mask(void)
{
    static mask_picture mask;
    if (!mask.pixels.empty())
        return mask;
    HBITMAP bitmap = LoadBitmapA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(107));
    BITMAP size = {};
    GetObjectA(bitmap, sizeof size, &size);
    mask.width = size.bmWidth;
    mask.height = size.bmHeight;
    mask.pixels.assign((size_t)mask.width * mask.height, 0);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = mask.width;
    info.bmiHeader.biHeight = -mask.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC screen = GetDC(NULL);
    int lines = GetDIBits(screen, bitmap, 0, mask.height, mask.pixels.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(NULL, screen);
    DeleteObject(bitmap);
    EXPECT_EQ(mask.height, lines) << "reading bitmap 107";
    return mask;
}

// The strips cell index (20 cells a row) of the program's mask must give, mirrored or not.
std::vector<strip> program_mask_strips(int index, int mirrored)
{
    const mask_picture &mask = program_mask();
    int left = index % (mask.width / 42) * 42, top = index / (mask.width / 42) * 42;
    std::vector<strip> strips = column_runs(0, 42, [&](int x, int y) {
        return (mask.pixels[(size_t)(top + y) * mask.width + left + x] & 0xFFFFFF) != 0;
    });
    return mirrored ? mirror_strips(strips) : strips;
}
