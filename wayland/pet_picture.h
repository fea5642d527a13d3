// A cat's pictures on Wayland: wl_shm buffers of the drawn cell.
#pragma once

#include "wayland/program.h"

// The cat's pool, scratch pictures and the carrier's blank one at its size, mode 1's room
// for every cell's (once for all the cats of that size), then the drawn cell's picture; 0
// when memory runs out.
int make_pictures(wayland_cat *cat);
void free_pictures(wayland_cat *cat);
// Mode 1's pictures kept for every cat: the program is ending.
void free_shared_pictures(void);
// The drawn cell's picture, kept, made and kept, or drawn into a free scratch one; it is
// cat->current from now on.
void choose_picture(wayland_cat *cat);
