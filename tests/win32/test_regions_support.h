// Helpers of the window-shape and drag tests: regions read back as per-column strips,
// monochrome masks painted with GDI, and a count of the GDI objects the process holds.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <stdint.h>

#include <algorithm>
#include <ostream>
#include <vector>

// One run of a column: x, and the rows top (inclusive) to bottom (exclusive).
struct strip {
    int x, top, bottom;
};

static inline bool operator==(const strip &a, const strip &b)
{
    return a.x == b.x && a.top == b.top && a.bottom == b.bottom;
}

static inline bool operator<(const strip &a, const strip &b)
{
    return a.x != b.x ? a.x < b.x : a.top < b.top;
}

static inline std::ostream &operator<<(std::ostream &out, const strip &s)
{
    return out << "(" << s.x << ", " << s.top << ")-(" << s.x + 1 << ", " << s.bottom << ")";
}

static inline std::vector<strip> mirror_strips(std::vector<strip> strips)
{
    for (strip &s : strips)
        s.x = 41 - s.x;
    std::sort(strips.begin(), strips.end());
    return strips;
}

// The maximal runs of each column of a square of pixels, left to right, top to bottom.
template <class Inside>
static std::vector<strip> column_runs(int first, int end, Inside inside)
{
    std::vector<strip> runs;
    for (int x = first; x < end; x++) {
        int in_run = 0, start = 0;
        for (int y = first; y <= end; y++) {
            int in = y < end && inside(x, y);
            if (in && !in_run) {
                in_run = 1;
                start = y;
            } else if (!in && in_run) {
                runs.push_back({x, start, y});
                in_run = 0;
            }
        }
    }
    return runs;
}

// The region's pixels as strips, read with GetRegionData over a square three cells wide
// centred on the cell, so that a strip reaching past the cell shows its true length.
static inline std::vector<strip> strips_of_region(HRGN region)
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
static inline std::vector<strip> strips_of_window(HWND window, int *type)
{
    HRGN probe = CreateRectRgn(0, 0, 0, 0);
    *type = GetWindowRgn(window, probe);
    std::vector<strip> strips = *type == ERROR ? std::vector<strip>() : strips_of_region(probe);
    DeleteObject(probe);
    return strips;
}

static inline int mask_stride(int width) { return ((width + 7) / 8 + 3) / 4 * 4; }

// A black monochrome bitmap with the given rectangles white, read back as the program
// reads its mask: bottom-up rows, one bit a pixel, rows padded to four bytes.
static inline std::vector<uint8_t> paint_mask(int width, int height, const std::vector<RECT> &white)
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

// GDI objects the process holds. Wine answers GetGuiResources with 0, so there the count is
// taken from the handle table: create regions until it is full, and what could not be
// created is in use. Only differences between two counts mean anything.
static inline long gdi_objects_in_use(void)
{
    DWORD reported = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    if (reported)
        return (long)reported;
    enum { table_limit = 1 << 20 };
    std::vector<HRGN> probes;
    probes.reserve(70000);
    while (probes.size() < table_limit) {
        HRGN probe = CreateRectRgn(0, 0, 1, 1);
        if (!probe)
            break;
        probes.push_back(probe);
    }
    for (HRGN probe : probes)
        DeleteObject(probe);
    return table_limit - (long)probes.size();
}

// The program's own silhouette mask (bitmap 107 of this executable) as 32-bit colours,
// read once. The cat is every pixel that is not black.
struct mask_picture {
    std::vector<uint32_t> pixels;  // top-down rows
    int width, height;
};

static inline const mask_picture &program_mask(void)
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
static inline std::vector<strip> program_mask_strips(int index, int mirrored)
{
    const mask_picture &mask = program_mask();
    int left = index % (mask.width / 42) * 42, top = index / (mask.width / 42) * 42;
    std::vector<strip> strips = column_runs(0, 42, [&](int x, int y) {
        return (mask.pixels[(size_t)(top + y) * mask.width + left + x] & 0xFFFFFF) != 0;
    });
    return mirrored ? mirror_strips(strips) : strips;
}
