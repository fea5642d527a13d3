// The pet's input region on Wayland: the cat's silhouette, so that clicks beside the cat
// reach the window beneath.
#pragma once

#include <wayland-client.h>

// The silhouette, and in mode 1 room for every cell's region, then the drawn cell's; 0 when
// memory runs out.
int make_shapes(void);
void free_shapes(void);
// The drawn cell's region at the surface's buffer scale, kept or made.
void choose_shape(void);
wl_region *shape_region(void);  // the region chosen last, or none
