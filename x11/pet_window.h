// The cats' windows on X: each an override-redirect window of one cell, without frame or
// taskbar entry, shaped like the cat in modes 1 and 2, its frame a background pixmap drawn
// with XPutImage, moved with XMoveWindow. The visual and cursors are made once for all.
#pragma once

#include "x11/program.h"

// The visual and cursors every cat window shares; before the first window.
void make_window_kind(void);
// Creates the cat's window at its place (unmapped), its image and shapes, and hangs the
// record off its pet; 0 when it cannot, with a message shown unless quiet.
int create_pet_window(x11_cat *cat, pet_state_record *pet, int quiet);
void show_pet_window(x11_cat *cat);  // mode 0 captures the backdrop first
void destroy_pet_window(x11_cat *cat);
// What every window shared: after the last window has gone.
void free_window_kind(void);
// After a change of scale: the window, its buffers, pictures and shapes at the new size; 0
// with a message shown when memory runs out (nothing may be drawn then).
int remake_pet_window(x11_cat *cat);

void raise_pet_window(x11_cat *cat);  // back above the others
void set_pet_cursor(x11_cat *cat, int dragging_now);  // the cat cursor, or the grab cursor
// After the cat moved to another world: the window at its new place, with a fresh backdrop.
void place_pet_window(x11_cat *cat);
// A carried cat moved from old_x, old_y (screen pixels): the move shown as a step shows it.
void show_carried_move(x11_cat *cat, int32_t old_x, int32_t old_y);
// The cat whose window this is; none for another window.
x11_cat *cat_of_window(Window window);
// A step's picture, shape and move, hiding and showing again: behaviour/platform.h.

// A window for each cat of the group, on the primary monitor, mapped. A window that cannot be
// made for a later cat leaves out that cat and those after it, said once; returns how many
// cats live, 0 when the first cat's window cannot be made (its message shown).
int make_cat_windows(void);
// Every cat's window, then what they shared.
void destroy_cat_windows(void);
