// Moving the pet window, and in mode 0 the backdrop that follows it: the screen beneath
// the window, over which the frame is composed.
#pragma once

#include <windows.h>

// Mode 0, with the window still hidden: the backdrop becomes the screen beneath it. Does
// nothing in the modes without a backdrop.
void capture_backdrop(HWND window);

// Mode 0: the backdrop becomes the screen where the engine's position puts the window now,
// for a window about to jump there (a new world); nothing of the old place is kept.
void capture_backdrop_at_pet(void);

// Moves the window to the engine's position from old_x, old_y (the engine's units), with a
// new backdrop in mode 0.
// Unmoved, it repaints at once when asked (a new frame at the same place).
void move_pet_window(HWND window, int old_x, int old_y, int repaint_if_unmoved);
