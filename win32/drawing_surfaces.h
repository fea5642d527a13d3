// The pet window's memory surfaces: made once at start-up, released once when the pet
// window is destroyed, and shared by the composition and move code (and read by the Win32
// tests, which compare their pixels). The sprite sheet they load is in win32/artwork.h.
#pragma once

#include <windows.h>

extern HDC backdrop;            // mode 0: the screen beneath the window at the last move
extern HDC sprite_scratch;      // mode 0: the cell, then the cell on black; the old backdrop
extern HDC mask_scratch;        // mode 0: monochrome, 1 where the cell shows the key colour
extern HDC screen_surface;      // mode 0: the whole display, source of backdrop captures
extern HDC compose_buffer;      // the finished frame, copied to the window in one blit
extern HDC silhouette_surface;  // modes other than 0: holds the mask bitmap
extern HDC unscaled_cell;       // above scale 1: the 42 by 42 cell before it is enlarged

// Every surface the run's mode needs, compatible with the window's; 0 after the failure
// has been reported and what was made released.
int create_drawing_surfaces(HWND window);
// Safe to call twice and after a set-up that stopped half-way.
void release_drawing_surfaces(void);

// After the scale changed: the surfaces and the window's shape made again at the new size;
// 0 after the failure has been reported.
int remake_drawing_surfaces(HWND window);
