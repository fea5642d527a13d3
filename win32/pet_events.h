// The pet window: its class, its creation and restyling, and its window procedure, which
// turns timer ticks into behaviour steps, mouse input into drags and menu choices into
// commands.
#pragma once

#include <windows.h>

#define PET_WINDOW_CLASS "MoonyPawsWClass"
// Sent on a change of the monitor's DPI; the build's headers predate it.
#define WM_DPICHANGED_MESSAGE 0x02E0

void register_pet_window_class(void);
int create_pet_window(void);   // hidden; 0 after the warning when it cannot be made
void restyle_pet_window(void);  // no caption, no sizing frame, no taskbar button
void place_pet_window(void);    // at the start position, still hidden
int load_pet_menu(void);       // the pop-up menu; 0 after the warning when it cannot be loaded
LRESULT CALLBACK pet_window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// One timer tick of the window: the engine's tick, unless a fatal warning stopped the pet.
// The timer is platform_start_timer's (timer 1 at the pet's tick interval).
void pet_timer_tick(HWND window);
