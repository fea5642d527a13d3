// The Option dialog's Pet row: which pet each cat runs, chosen from the built-in cat and the
// packs found beside the exe (win32/pack_files.h), for every cat at once or one cat.
#pragma once

#include <windows.h>

// Fills the Pet and Cat drop-downs from pet_list (a Pet value), "All" chosen.
void show_pet_choice(HWND dialog, const char *pet_list);
// A choice made in either drop-down (its id); 1 when the id was one of them.
int pet_choice_changed(HWND dialog, int id);
// The Pet value as the choices have made it.
const char *chosen_pet_list(void);
