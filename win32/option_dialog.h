// The Option dialog: display mode, margins, speed and the desktop's settings (scale, cats,
// work area, full screen, start at login, the tray icon, Walk On Windows) for the next run.
#pragma once

#include <windows.h>

void open_option_dialog(HWND owner);
