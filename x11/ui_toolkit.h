// FLTK gets the program's X connection only when the first menu, dialog or message box
// needs it. Until then the program reads its own few events, and the pet alone does not pay
// for the toolkit's locale and input method (about 1 MB of resident memory).
#pragma once

#include <X11/Xlib.h>

// The connection FLTK is to take over; without one it opens its own.
void ui_use_display(Display *display);

// Until FLTK has the display, its events are read on FLTK's loop and passed to `handler`
// (an FLTK system handler, which takes them over afterwards); nothing once it has it.
void ui_read_display_until_toolkit(int (*handler)(void *event, void *data));

// Hands the display to FLTK, with the user's locale for text input and the program's icon
// for its windows; once.
void ui_open_toolkit(void);
