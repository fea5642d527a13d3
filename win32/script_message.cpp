// Script errors and warnings at start-up: a box with no owner, before any window exists.
#include "behaviour/platform_hooks.h"
#include "win32/message.h"

void script_message(const char *text) { show_message(NULL, text, MB_ICONERROR); }
