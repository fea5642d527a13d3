// The X11 program's icon where no StatusNotifierWatcher runs: a small window docked into
// the system tray that owns _NET_SYSTEM_TRAY_S<screen> (the XEmbed system tray protocol),
// drawn with the program's icon, its clicks given to the tray's callbacks. It follows the
// tray as it comes, goes and comes back (MANAGER messages on the root, the tray's window
// destroyed). Given to tray_start as the fallback; Xlib's, so the X11 program's alone.
#pragma once

#include <X11/Xlib.h>

#include "linux_common/tray.h"

// The fallback for tray_start on this display, which the program keeps open meanwhile.
const tray_fallback *xembed_tray(Display *display);

// An X event the program read: 1 when it was for the icon (its window, the tray's coming or
// going) and was handled. The program calls it first for every event while the icon runs.
int xembed_tray_event(XEvent *event);

// The icon's window while it is docked or waiting for the tray's answer, else None.
Window xembed_tray_window(void);
