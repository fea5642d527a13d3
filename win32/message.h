// The one road every message box of the program takes. Tests replace the box by a
// recorder, since a real modal box would block them forever.
#pragma once

#include <windows.h>

// Shows text in a box captioned "Moony Paws" with one OK button and the given icon.
int show_message(HWND owner, const char *text, UINT icon);

// When set, show_message calls this instead of MessageBoxA.
typedef int (*message_box_function)(HWND owner, const char *text, UINT icon);
extern message_box_function message_box_hook;
