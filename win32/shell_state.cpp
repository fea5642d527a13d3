// The process-wide state. Everything starts zeroed: no window, nothing stopped.
#include "win32/shell.h"

HINSTANCE module_instance;  // given to the entry; every resource load and dialog uses it
HWND pet_window;            // none until start-up creates it
int stop_flag;              // set by fatal_warning and never cleared
