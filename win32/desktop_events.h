// The cats and the desktop around them: display changes, the monitor a carried cat is held
// in, and full-screen programs in front of them.
#pragma once

#include <windows.h>

#include "win32/program.h"

enum { full_screen_timer_id = 2 };  // the watch's own check while hidden; timer 1 is the pets'

// WM_DISPLAYCHANGE and WM_DPICHANGED, told to every cat window: the cat's world is read
// again from the monitor it is on, or from the primary when that one is gone; the cat is
// held inside its new limits. The action and frame go on.
void on_display_change(cat_record *cat);

// While carried: when the pointer is nearest another monitor, that monitor becomes the
// cat's world and the cat is held inside it. 1 when it did (the window has been moved).
int follow_pointer_monitor(cat_record *cat);

// With Full Screen=1 (the default): watches the foreground window through a WinEvent hook
// and a look every half second from the pets' own ticks (full_screen_tick); every cat hides
// and the ticks pause while a window covers the whole of a monitor a cat is on, and a timer
// of the watch's own (on the first cat's window) looks on until it comes back. 1 also when
// the watch is off or the hook is refused.
int start_full_screen_watch(void);
void check_full_screen(void);
void full_screen_tick(void);  // from the pets' tick: a look when one is due
void stop_full_screen_watch(void);
