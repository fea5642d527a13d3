// The cats within reach and quiet while nobody sees them: the notification-area icon with its
// menu, the hide key and the session's lock and the display's power, all told to the first
// cat's window, the one that holds the timer and owns the boxes.
#pragma once

#include <windows.h>
#include <shellapi.h>

#define WM_PET_TRAY_ICON (WM_APP + 2)  // the icon's callback message
enum { pet_tray_icon_id = 1 };

// The one way to the shell's icon calls; tests put a recorder here.
typedef BOOL(WINAPI *notify_icon_function)(DWORD message, NOTIFYICONDATAW *data);
extern notify_icon_function notify_icon_call;

// After the cats show: the icon (Tray Icon not 0), the hide key (its boxes, if any, shown
// here), and the session and display watches.
void start_pet_tray(void);
// Everything start_pet_tray took given back: the icon removed, the key and the watches
// unregistered. Safe to call more than once (Exit, then the window's end).
void stop_pet_tray(void);

// A message for the first cat's window: 1 when it was the icon's, the key's, the session's
// or the display's, with what the window returns in *result.
int pet_tray_message(UINT message, WPARAM wparam, LPARAM lparam, LRESULT *result);

// The user's Hide and Show, from the icon's click, its menu or the hide key.
void toggle_pets_hidden(void);

// The tray menu's commands beside the cat menu's Option, About and Exit.
enum { tray_command_show_hide = 40020, tray_command_bring_back = 40021 };
