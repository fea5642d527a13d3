// Regions for the window-shape and drag tests: read back as per-column strips, made from
// monochrome masks painted with GDI, and the strips the program's own mask must give.
#pragma once

#include <windows.h>

#include <stdint.h>

#include <ostream>
#include <vector>

// One run of a column: x, and the rows top (inclusive) to bottom (exclusive).
struct strip {
    int x, top, bottom;
};

inline bool operator==(const strip &a, const strip &b)
{
    return a.x == b.x && a.top == b.top && a.bottom == b.bottom;
}

inline bool operator<(const strip &a, const strip &b)
{
    return a.x != b.x ? a.x < b.x : a.top < b.top;
}

inline std::ostream &operator<<(std::ostream &out, const strip &s)
{
    return out << "(" << s.x << ", " << s.top << ")-(" << s.x + 1 << ", " << s.bottom << ")";
}

// The maximal runs of each column of a square of pixels, left to right, top to bottom.
template <class Inside>
std::vector<strip> column_runs(int first, int end, Inside inside)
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

std::vector<strip> mirror_strips(std::vector<strip> strips);  // about the cell's centre

// The region's pixels as strips, read over a square three cells wide centred on the cell,
// so that a strip reaching past the cell shows its true length.
std::vector<strip> strips_of_region(HRGN region);

// The window's shape as strips; *type receives GetWindowRgn's answer (ERROR: no region).
std::vector<strip> strips_of_window(HWND window, int *type);

int mask_stride(int width);  // bytes per row of a one-bit mask, a multiple of 4

// A black monochrome bitmap with the given rectangles white, read back as the program
// reads its mask: bottom-up rows, one bit a pixel, rows padded to four bytes.
std::vector<uint8_t> paint_mask(int width, int height, const std::vector<RECT> &white);

// The strips cell index (20 cells a row) of the program's mask must give, mirrored or not.
std::vector<strip> program_mask_strips(int index, int mirrored);
