// The FLTK boxes and dialogs on Wayland: the X11 program's (x11/ui.h), shown through
// XWayland, which gets its display only at the first box or dialog.
#pragma once

// 1 when FLTK has an X display for its windows, opened at the first call; 0, with the
// reason on standard error once, where no X server can be had.
int dialog_display(void);
