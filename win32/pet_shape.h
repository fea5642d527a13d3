// The pet window's shape: a rectangle in display mode 0, the cat's silhouette in modes 1 and 2.
#pragma once

#include <windows.h>

extern HRGN current_region;     // last region given to the pet window; the system owns it
extern HRGN *regions_as_drawn;  // mode 1: one region per cell as drawn
extern HRGN *regions_mirrored;  // mode 1: one region per cell mirrored

// The shape of a cell at the run's scale, and at any scale: each mask pixel an s by s block.
HRGN build_shape_region(int index, int mirrored);
HRGN build_scaled_shape_region(int index, int mirrored, int scale);
// Gives window the shape of the current frame; it keeps its old shape when none can be made.
void apply_shape_region(HWND window);
int precompute_shape_regions(void);
// The start-up shape by mode: a rectangle (0), the precomputed shapes and the first (1),
// the first shape (2); 0 after an allocation failure was reported.
int prepare_window_shape(HWND window);
void release_shape_regions(void);
