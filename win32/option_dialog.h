// The Option dialog: display mode, margins and speed for the next run.
#pragma once

#include <windows.h>

void open_option_dialog(HWND owner);
