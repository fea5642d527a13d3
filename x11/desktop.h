// The X display the program shares with FLTK (x11/toolkit.h), and the cats' world on
// it: the monitors from Xinerama or RandR, the scale from the Xft.dpi resource and the work
// area from _NET_WORKAREA. The engine holds each pet's world (pet_world_of) and places its
// window by it (pet_view).
#pragma once

#include <X11/Xlib.h>

#include "behaviour/world.h"
#include "x11/program.h"

// Opens the display connection into the program's record; 0 when there is none.
int open_desktop(void);

// The monitors as the server reports them, the primary first; at least the whole screen.
int read_monitors(screen_rect *monitors, int max_count);
screen_rect primary_monitor(void);
// 1 on Xwayland, which names its RandR outputs XWAYLAND0, XWAYLAND1...: a Wayland
// compositor shows the windows there, and may ignore their shapes.
int display_is_xwayland(void);

// The DPI of the Xft.dpi resource as the server holds it now; base_dpi when it is absent.
int32_t desktop_dpi(void);

// Reads Xft.dpi again: a desktop's scaling setting may rewrite it while the pet lives.
void read_dpi_scale(void);

// The world of the given monitor with the user's margins at the scale the DPI gives; 0 when
// the monitor has no size.
int read_monitor_world(const screen_rect *monitor, pet_world *world);

// The end of the program's use of the display.
void close_desktop(void);
