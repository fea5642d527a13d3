// Process-wide state and the services every part of the program uses: the instance, the pet
// window as owner of boxes and dialogs, the stop flag, fatal and out-of-memory reporting,
// and the open-dialog list for keyboard navigation.
#pragma once

#include <stddef.h>
#include <windows.h>

extern HINSTANCE module_instance;  // every resource load and dialog creation uses it
extern HWND pet_window;            // none until created; owner of boxes, dialogs and the menu
extern int stop_flag;              // set by fatal_warning, never cleared: ticks and paints stop

// Sets stop_flag, shows text with MB_ICONWARNING, then destroys window (when given and not
// the pet window) and the pet window. Given no window it destroys nothing.
void fatal_warning(HWND window, const char *text);

// A block from the allocation seam, or none after "Out of memory" was shown and the pet
// window destroyed.
void *alloc_or_quit(size_t size);

void register_dialog(HWND dialog);
void unregister_dialog(HWND dialog);
int route_dialog_message(MSG *message);  // 1 when an open dialog took it
