// The X display the program shares with FLTK, and the pet's world on it: the screen (or
// monitor) the engine runs on, its scale, and the mapping to screen pixels.
#pragma once

#include <X11/Xlib.h>

#include "behaviour/world.h"

extern Display *display;  // FLTK's connection (fl_display)
extern Window root_window;
extern pet_world desktop_world;

// Opens FLTK's display connection; 0 when there is no display.
int open_desktop(void);

// The rectangle and scale the next start-up uses for the pet's world.
void start_monitor(screen_rect *monitor, int32_t *scale);

// Builds the world from the monitor at start-up with the user's margins (current_settings)
// and hands it to the engine: screen size and logical margins.
void enter_start_world(void);

int pet_window_size(void);  // 42 times the scale
int pet_screen_x(void);     // the engine's position in screen pixels
int pet_screen_y(void);
int32_t logical_pointer(int screen_offset);  // an offset inside the window, in sprite pixels
