// The pet window: its class and creation, its move and, in mode 0, the backdrop that follows
// it: the screen beneath the window, over which the frame is composed.
#pragma once

#include <windows.h>

#define PET_WINDOW_CLASS "MoonyPawsWClass"

void register_pet_window_class(void);
int create_pet_window(void);   // hidden; 0 after the warning when it cannot be made
void restyle_pet_window(void);  // no caption, no sizing frame, no taskbar button
void place_pet_window(void);    // at the start position, still hidden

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
