// Window shapes that follow the cat's silhouette in display modes 1 and 2.
#pragma once

#include <windows.h>

extern HRGN current_region;     // last region given to the pet window; the system owns it
extern HRGN *regions_as_drawn;  // mode 1: one region per cell as drawn
extern HRGN *regions_mirrored;  // mode 1: one region per cell mirrored

HRGN build_shape_region(int index, int mirrored);
void apply_shape_region(void);
int precompute_shape_regions(void);
int prepare_window_shape(void);
void release_shape_regions(void);
