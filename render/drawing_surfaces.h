// The pet window's memory surfaces, shared by their set-up and the composition code (and
// read by the Win32 tests, which compare their pixels).
#pragma once

#include <windows.h>

extern HDC backdrop;          // mode 0: the screen beneath the window at the last move
extern HDC sprite_scratch;    // mode 0: the cell, then the cell on black; the old backdrop
extern HDC mask_scratch;      // mode 0: monochrome, 1 where the cell shows the key colour
extern HDC screen_surface;    // mode 0: the whole display, source of backdrop captures
extern HDC compose_buffer;    // the finished frame, copied to the window in one blit
extern HDC silhouette_surface;  // modes other than 0: holds the mask bitmap

// Composes the frame of draw_image and draw_mirrored into compose_buffer by the run's mode.
void compose_frame(void);
