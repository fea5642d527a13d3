// Process-wide state of the desktop shell and the services it offers the other parts:
// fatal and out-of-memory reporting, and the open-dialog list for keyboard navigation.
#pragma once

#include <stddef.h>
#include <windows.h>

extern HINSTANCE module_instance;  // every resource load and dialog creation uses it
extern HWND pet_window;            // none until created; owner of boxes, dialogs and the menu
extern int stop_flag;              // set by fatal_warning, never cleared: ticks and paints stop
extern int about_open;             // set and cleared by the About box
extern int options_open;           // set and cleared by the Option dialog
extern HMENU popup_menu;           // submenu 0 of menu 105, loaded with the drawing surfaces

// Sets stop_flag, shows text with MB_ICONWARNING, then destroys window (when given and not
// the pet window) and the pet window. Given no window it destroys nothing.
void fatal_warning(HWND window, const char *text);

// A block from the allocation seam, or none after "Out of memory" was shown and the pet
// window destroyed.
void *alloc_or_quit(size_t size);

void register_dialog(HWND dialog);
void unregister_dialog(HWND dialog);
int route_dialog_message(MSG *message);  // 1 when an open dialog took it
