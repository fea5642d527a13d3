// The pet's pictures on Wayland: wl_shm buffers of the drawn cell.
#pragma once

#include "wayland/buffers.h"

// The pool, the scratch pictures and the carrier's blank one at the cell's size, and in
// mode 1 room for every cell's, then the drawn cell's picture; 0 when memory runs out.
int make_pictures(void);
void free_pictures(void);
// The drawn cell's picture, kept, made and kept, or drawn into a free scratch one.
void choose_picture(void);
shm_picture *shown_picture(void);  // the picture chosen last, or none
shm_picture *blank_picture(void);  // nothing to see, nothing to click
