// A cat's window: the class all cats share, each window's creation and restyling, its place
// and its moves, hiding and showing it.
#pragma once

#include <windows.h>

#include "win32/program.h"

#define PET_WINDOW_CLASS "MoonyPawsWClass"

void register_pet_window_class(void);
int create_pet_window(cat_record *cat);  // hidden; 0 when it cannot be made (no box)
void restyle_pet_window(cat_record *cat);  // no caption, no sizing frame, no taskbar button
void place_pet_window(cat_record *cat);    // at the view's place and size, still hidden

// Moves the cat's window to its view's place from old_x, old_y (the engine's units), with a
// new backdrop in mode 0. Unmoved, it repaints at once when asked (a new frame at the same
// place).
void move_pet_window(cat_record *cat, int old_x, int old_y, int repaint_if_unmoved);
