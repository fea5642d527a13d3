// The cats' world on a changing X desktop: re-read on RandR, work-area and Xft.dpi changes,
// followed across monitors while a cat is carried, and hidden behind full-screen windows.
#pragma once

#include <X11/Xlib.h>

#include "x11/program.h"

// Reads the monitors and starts listening to the root window (property changes, RandR).
void start_desktop_watch(void);
// Looks at every event of the display for the desktop's changes; 0 lets FLTK see it too.
int desktop_event(XEvent *event);
// While carried: when the pointer is nearest another monitor, the cat becomes that monitor's
// and is placed inside it there. 1 when it changed monitor (and the window moved).
int follow_pointer_monitor(x11_cat *cat, int root_x, int root_y);
