// Walk On Windows on Windows: the other programs' top-level windows as floors for every
// cat, listed again when a WinEvent hook tells of a change. Wine tells a hook of no other
// process's window change but its creation: there the pets' ticks look every half second.
#pragma once

#include <windows.h>

// Posted to the first cat's window once for a burst of window changes; the list is made
// when it comes (on_window_floors_changed).
#define WM_WINDOW_FLOORS_CHANGED (WM_APP + 1)

// Hooks the window changes and lists the windows once; nothing when Walk On Windows is off.
void start_window_floors(HWND owner);
void on_window_floors_changed(void);
void window_floors_tick(void);  // from the pets' tick: under Wine, a look when one is due
void stop_window_floors(void);
