// The drawing surfaces: the program's shared pictures (the sprite sheet, the silhouette
// mask, the screen's surface, mode 1's shapes), made once at start-up and released with the
// last cat window, and each cat's own surfaces at its window's size (win32/program.h).
#pragma once

#include <windows.h>

#include "win32/program.h"

// Everything the run's mode shares between the cats, compatible with window's surfaces;
// 0 after the failure has been reported and what was made released.
int create_shared_pictures(HWND window);
// Safe to call twice and after a set-up that stopped half-way.
void release_shared_pictures(void);

// The cat's surfaces at its view's size, compatible with its window's. 0 when one cannot be
// made, with what was made released and *failure the sentence that says what failed.
int create_cat_surfaces(cat_record *cat, const char **failure);
// Safe to call twice and after a set-up that stopped half-way.
void release_cat_surfaces(cat_record *cat);

// After the cat's scale changed: its surfaces and its window's shape made again at the new
// size; 0 after the failure has been reported.
int remake_cat_surfaces(cat_record *cat);
