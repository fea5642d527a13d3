// A cat's input region on Wayland: the cat's silhouette, so that clicks beside the cat reach
// the window beneath.
#pragma once

#include "wayland/program.h"

// The silhouette, then the drawn cell's region; mode 1 keeps every cell's once made, for
// all the cats of one size and buffer scale.
int make_shapes(wayland_cat *cat);
void free_shapes(wayland_cat *cat);
// Mode 1's regions kept for every cat: the program is ending.
void free_shared_shapes(void);
// The drawn cell's region at the cat's surface's buffer scale, kept or made; it is
// cat->region from now on.
void choose_shape(wayland_cat *cat);
