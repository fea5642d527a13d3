// A cat window's shape: the cat's silhouette in display modes 1 and 2, none in mode 0.
#pragma once

#include "x11/program.h"

// The silhouette, and in mode 1 every cell's rectangles at the cat's size, made once for all
// the cats of that size; 0 when memory runs out.
int make_shapes(x11_cat *cat);
// Mode 1's rectangles: the program is ending.
void free_shared_shapes(void);
// The drawn cell's shape on the cat's window.
void apply_shape(x11_cat *cat);
