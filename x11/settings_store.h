// mpaws.ini under $XDG_CONFIG_HOME/moony-paws/ (default ~/.config/moony-paws/).
#pragma once

#include <stdint.h>

#include "behaviour/settings_values.h"

// Writes every key of saved_settings' table to the file at once, atomically (a temporary file
// beside it, then rename), keeping the file's other lines and sections; 1 on success. On failure
// the file and saved_settings stay as they were.
int save_settings(const Settings *values);
// 1 when the margins in screen pixels leave the cat room on the screen the next start uses.
int margins_fit_screen(int32_t top, int32_t left, int32_t bottom, int32_t right);
