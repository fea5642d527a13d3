// The pet window on X: an override-redirect window of one cell, without frame or taskbar
// entry, shaped like the cat in modes 1 and 2, its frame a background pixmap drawn with
// XPutImage, moved with XMoveWindow.
#pragma once

#include <X11/Xlib.h>

extern Window pet_window;

// Creates the window at the pet's place (unmapped), its image, cursor and shapes; 0 with a
// message shown when it cannot.
int create_pet_window(void);
void show_pet_window(void);  // mode 0 captures the backdrop first
void destroy_pet_window(void);
// After a change of scale: the window, its buffers, pictures and shapes at the new size; 0
// with a message shown when memory runs out (nothing may be drawn then).
int remake_pet_window(void);

void raise_pet_window(void);  // back above the others
void set_pet_cursor(int dragging_now);  // the cat cursor, or the grab cursor
// After the pet moved to another world: the window at its new place, with a fresh backdrop.
void place_pet_window(void);
// A step's picture, shape and move, hiding and showing again: behaviour/platform.h.
