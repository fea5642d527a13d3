// The silhouette mask's pixels, copied once at start-up in the shaped display modes so
// that window shapes are built from memory, never from the bitmap.
#include "win32/silhouette.h"

uint8_t *silhouette_bits;  // stride x height bytes from the allocation seam; none in mode 0
int silhouette_width;
int silhouette_height;
int silhouette_columns;
int silhouette_rows;
int silhouette_stride;
int silhouette_inverted;
