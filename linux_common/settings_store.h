// The settings file of the X11 program: mpaws.ini under $XDG_CONFIG_HOME/moony-paws/
// (default ~/.config/moony-paws/), with the keys, defaults and checks the Win32 program uses.
#pragma once

#include <stdint.h>

#include "behaviour/settings_values.h"
#include "behaviour/world.h"

// The file's path; empty when neither XDG_CONFIG_HOME (an absolute path; a relative one is
// ignored) nor HOME names a folder.
const char *settings_file_path(void);

// Reads the file into current_settings and saved_settings with start-up's rules against the
// primary monitor (read_start_settings); start-up itself reads it through start_pet_life.
void read_settings(void);

// Writes every key of the table to the file at once, atomically (a temporary file beside
// it, or beside the file a symbolic link leads to, written whole with the old file's
// permissions, then renamed over it), keeping the file's other lines and sections; 1 on
// success, and saved_settings then holds values. On failure (a write, a flush or the rename
// refused, a full disk) the file and saved_settings stay as they were.
int save_settings(const Settings *values);

// 1 when the margins in screen pixels leave the 42-pixel cat room on the primary monitor, as
// the next start checks them.
int margins_fit_screen(int32_t top, int32_t left, int32_t bottom, int32_t right);

// The primary monitor, whole, as the program's desktop reads it now: defined by each Linux
// program (x11/desktop.cpp, wayland/desktop.cpp).
screen_rect primary_monitor(void);
