// The pet's life on Wayland: the tick, the pointer (drag, double click, menu) and the
// keyboard while the menu is open, all on FLTK's loop, which reads the Wayland connection.
#pragma once

#include <stdint.h>

#include <wayland-client.h>

// Starts reading the connection on FLTK's loop, the seat's devices and the tick.
void start_pet_events(void);
// 1 once the user chose Exit, or the program cannot go on.
int exit_requested(void);
void request_exit(void);

// The seat's pointer, for the menu's cursor; none on a seat without one.
wl_pointer *seat_pointer(void);
