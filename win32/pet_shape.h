// The cat windows' shapes: a rectangle in display mode 0, the cat's silhouette in modes 1
// and 2. Mode 1's shapes are made once for the program (program.regions_as_drawn).
#pragma once

#include <windows.h>

#include "win32/program.h"

// The shape of a cell at a scale: each mask pixel an s by s block; none for a cell the mask
// does not have.
HRGN build_scaled_shape_region(int index, int mirrored, int scale);
// Gives the cat's window the shape of its view's cell; it keeps its old shape when none can
// be made.
void apply_shape_region(cat_record *cat);
// Mode 1: every cell's shape as drawn and mirrored at scale; 0 after an allocation failure
// was reported.
int precompute_shape_regions(int scale);
// The start-up shape by mode: a rectangle (0), the first shape (1 and 2), mode 1's shapes
// made first when the program has none at the cat's scale; 0 after an allocation failure
// was reported.
int prepare_window_shape(cat_record *cat);
void release_shape_regions(void);

// A pack's shapes, from its sheet's alpha (win32/pack_pictures.h): a cell's at a scale, and
// the release of its mode 1 tables.
HRGN build_pack_shape_region(const pack_pictures *pictures, int index, int mirrored, int scale);
void release_pack_regions(pack_pictures *pictures);
