// The shell's process-wide state, shared with rendering and the dialogs. Everything starts
// zeroed: no window, no menu, nothing stopped, no dialog open.
#include "app/shell.h"

HINSTANCE module_instance;  // given to the entry; every resource load and dialog uses it
HWND pet_window;            // none until start-up creates it
int stop_flag;              // set by fatal_warning and never cleared
int about_open;             // 1 while the About box is open; the About box keeps it
int options_open;           // 1 while the Option dialog is open; the dialog keeps it
HMENU popup_menu;           // submenu 0 of menu 105, loaded with the drawing surfaces
