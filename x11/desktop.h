// The X display the program shares with FLTK (x11/ui_toolkit.h), and the pet's world on
// it: the monitors from Xinerama or RandR, the scale from the Xft.dpi resource, the work
// area from _NET_WORKAREA, and the mapping between the engine's logical screen and screen
// pixels.
#pragma once

#include <X11/Xlib.h>

#include "behaviour/world.h"

enum { max_monitors = 16 };

extern Display *display;  // the program's connection, FLTK's too once a window of it opens
extern Window root_window;
extern pet_world desktop_world;
extern screen_rect desktop_monitor;  // the whole monitor the pet lives on (work area or not)

// Opens the display connection; 0 when there is none.
int open_desktop(void);

// The monitors as the server reports them, the primary first; at least the whole screen.
int read_monitors(screen_rect *monitors, int max_count);

// The DPI of the Xft.dpi resource as the server holds it now; base_dpi when it is absent.
int32_t desktop_dpi(void);

// The rectangle and scale the next start-up uses for the pet's world: the primary monitor
// (its work area with Work Area=1) and the scale from the Scale setting and the DPI.
void start_monitor(screen_rect *monitor, int32_t *scale);

// Builds the world from the primary monitor with the user's margins (current_settings)
// and hands it to the engine: screen size and logical margins.
void enter_start_world(void);

// The pet's scale from the Scale setting and the DPI the server holds now: a desktop's
// scaling setting may rewrite Xft.dpi while the pet lives.
void read_dpi_scale(void);

// The world of the given monitor with the user's margins at the pet's scale; 0 when the
// monitor has no size.
int read_monitor_world(const screen_rect *monitor, pet_world *world);

// Moves the pet into another world: the same screen place as far as the new limits allow.
// The action and frame go on. Returns 1 when the scale changed.
int move_into_world(const pet_world *world, const screen_rect *monitor);

int pet_window_size(void);  // 42 times the scale
int pet_screen_x(void);     // the engine's position in screen pixels
int pet_screen_y(void);
int32_t logical_pointer(int screen_offset);  // an offset inside the window, in sprite pixels
