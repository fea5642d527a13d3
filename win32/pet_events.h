// The pet window's procedure, which turns timer ticks into behaviour steps, mouse input into
// drags and menu choices into commands; the drag cursor and the menu it loads at start-up.
#pragma once

#include <windows.h>

// Sent on a change of the monitor's DPI; the build's headers predate it.
#define WM_DPICHANGED_MESSAGE 0x02E0

// Cursor 109, shown while the pet is held; 0 after the warning when it cannot be loaded.
int load_drag_cursor(void);
int load_pet_menu(void);       // the pop-up menu; 0 after the warning when it cannot be loaded
LRESULT CALLBACK pet_window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// One timer tick of the window: the engine's tick, unless a fatal warning stopped the pet.
// The timer is platform_start_timer's (timer 1 at the pet's tick interval).
void pet_timer_tick(HWND window);
