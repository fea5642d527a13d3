// The pet window's shape: the cat's silhouette in display modes 1 and 2, none in mode 0.
#pragma once

// The silhouette, and in mode 1 every cell's rectangles at the window's size; 0 when memory
// runs out.
int make_shapes(void);
void free_shapes(void);
// The drawn cell's shape on the window.
void apply_shape(void);
