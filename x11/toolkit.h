// FLTK for the X11 program: the toolkit module, loaded at the first menu, dialog or message
// box, takes over the program's X connection and its loop. Until then the program reads its
// own few events on its own loop.
#pragma once

#include <X11/Xlib.h>

#include "linux_common/ui_module.h"

// The pet's events are read by `handler` (an FLTK system handler: 1 for an event of the
// program's own), first on the program's loop, then from FLTK's.
void read_display_until_toolkit(int (*handler)(void *event, void *data));

// toolkit() (linux_common/ui_module.h) hands it the program's display.

// 1 for one of the toolkit's windows (none before it is loaded).
int toolkit_window(Window window);
