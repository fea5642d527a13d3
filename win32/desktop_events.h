// The pet and the desktop around it: display changes, the monitor a carried pet is held
// in, and full-screen programs in front of it.
#pragma once

#include <windows.h>

enum { full_screen_timer_id = 2 };  // the watch's own check while hidden; timer 1 is the pet's

// WM_DISPLAYCHANGE and WM_DPICHANGED: the world is read again from the monitor the pet is
// on, or from the primary when that one is gone; the pet is held inside its new limits.
// The action and frame go on.
void on_display_change(HWND window, WPARAM wparam, LPARAM lparam);

// While carried: when the pointer is nearest another monitor, that monitor becomes the
// pet's world and the pet is held inside it. 1 when it did (the window has been moved).
int follow_pointer_monitor(HWND window);

// With Full Screen=1 (the default): watches the foreground window through a WinEvent hook
// and a look every half second from the pet's own ticks (full_screen_tick); the pet hides
// and its ticks pause while a window covers the whole of its monitor, and a timer of the
// watch's own looks on until it comes back. 1 also when the watch is off or the hook is
// refused.
int start_full_screen_watch(HWND window);
void check_full_screen(HWND window);
void full_screen_tick(HWND window);  // from the pet's tick: a look when one is due
void stop_full_screen_watch(void);
int pet_hidden_by_full_screen(void);
