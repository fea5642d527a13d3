// The pet's frame: composed into a surface, and painted into the pet window.
#pragma once

#include <windows.h>

// Composes the frame of draw_image and draw_mirrored into target (42 by 42, default colours)
// by the run's mode: over the backdrop with the key colour transparent in mode 0, the plain
// cell otherwise (the window's shape hides the key colour).
void compose_frame(HDC target);

// The paint of the pet window: the frame composed into frame_buffer, then copied to the
// window in one blit. Once stopped nothing is drawn; a copy that fails is fatal.
void paint_pet(HWND window, HDC frame_buffer);
