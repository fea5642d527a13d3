// The desktop's DPI as X clients learn it: the Xft.dpi resource of the root window, which
// desktops rewrite when the user changes their scaling. Read by the pet's world and by the
// dialogs, each with its own connection.
#pragma once

#include <stdint.h>

#include <X11/Xlib.h>

// Xft.dpi as the server holds it now (the root's RESOURCE_MANAGER, not the copy Xlib took
// at connection: xrdb may have changed it since); base_dpi when it is absent or unreadable.
int32_t xft_dpi(Display *display, Window root);
