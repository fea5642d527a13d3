// FLTK's X connection: the X11 program's own, handed over at its first menu, dialog or
// message box, or one of the toolkit's own to $DISPLAY (the Wayland program's, through
// XWayland). Until then FLTK holds no display and the pet pays nothing for its locale and
// input method.
#pragma once

#include <X11/Xlib.h>

// FLTK takes `display`, or with none opens its own; X events it reads go to `handler` (an
// FLTK system handler) first, also when it comes in a later call. 0 when no X server
// answers: FLTK would end the program at its first window then, so nothing of it is touched.
int ui_start_toolkit(Display *display, int (*handler)(void *event, void *data));

// Opens FLTK's display if nothing has yet (a program that links the boxes directly), with
// the user's locale for text input and the program's icon for its windows; once.
void ui_open_toolkit(void);
