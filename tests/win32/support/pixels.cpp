// DIB sections for exact pixel checks on real GDI.
#include "support/pixels.h"

#include <stdio.h>

std::string describe_pixel(uint32_t pixel)
{
    char text[32];
    // The top byte is ignored. For example, 0x00FF8000 gives "(255,128,0)".
    snprintf(text, sizeof text, "(%u,%u,%u)", (pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
    return text;
}

int create_dib_surface(dib_surface *surface, int width, int height)
{
    *surface = dib_surface();
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height makes the DIB top-down, matching the row order of dib_surface::at.
    info.bmiHeader.biHeight = -height;  // top-down: row 0 first in memory
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void *bits = NULL;
    surface->bitmap = CreateDIBSection(NULL, &info, DIB_RGB_COLORS, &bits, NULL, 0);
    surface->dc = CreateCompatibleDC(NULL);
    if (!surface->bitmap || !surface->dc) {
        release_dib_surface(surface);
        return 0;
    }
    // The old bitmap is kept so release can select it back before DeleteDC.
    surface->old_bitmap = SelectObject(surface->dc, surface->bitmap);
    surface->bits = (uint32_t *)bits;
    surface->width = width;
    surface->height = height;
    return 1;
}

void release_dib_surface(dib_surface *surface)
{
    // Each handle is freed only when it is set, so a partly made or zeroed surface is handled. The
    // surface is then zeroed again, so a second call does nothing.
    if (surface->dc) {
        if (surface->old_bitmap)
            SelectObject(surface->dc, surface->old_bitmap);
        DeleteDC(surface->dc);
    }
    if (surface->bitmap)
        DeleteObject(surface->bitmap);
    *surface = dib_surface();
}

void fill_dib_surface(dib_surface *surface, uint32_t (*fill)(int x, int y))
{
    // Batched GDI drawing into the section is flushed before the pixels are written directly.
    GdiFlush();
    for (int y = 0; y < surface->height; y++)
        for (int x = 0; x < surface->width; x++)
            surface->set(x, y, fill(x, y));
}

void read_surface(HDC source, int x, int y, dib_surface *surface)
{
    BitBlt(surface->dc, 0, 0, surface->width, surface->height, source, x, y, SRCCOPY);
    // The flush after the copy makes the copied pixels visible in bits at once.
    GdiFlush();
}

void write_surface(HDC target, int x, int y, const dib_surface *surface)
{
    // Batched GDI calls are flushed before the surface is copied out.
    GdiFlush();
    BitBlt(target, x, y, surface->width, surface->height, surface->dc, 0, 0, SRCCOPY);
}
