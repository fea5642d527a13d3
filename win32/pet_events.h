// The cat windows' procedure, which turns the one timer's ticks into the pets' steps, mouse
// input into drags and menu choices into commands; the drag cursor and the menu every cat
// shows, loaded once at start-up.
#pragma once

#include <windows.h>

// Sent on a change of the monitor's DPI; the build's headers predate it.
#define WM_DPICHANGED_MESSAGE 0x02E0

enum { pet_timer_id = 1 };  // the one timer, on the first cat's window

// Cursor 109, shown while a cat is held; 0 after the warning when it cannot be loaded.
int load_drag_cursor(void);
int load_pet_menu(void);  // the pop-up menu; 0 after the warning when it cannot be loaded
LRESULT CALLBACK pet_window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// One tick of the one timer: the desktop watches' looks, then every pet's step, unless a
// fatal warning stopped the program.
void pets_timer_tick(void);
