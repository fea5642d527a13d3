// The silhouette mask's cell count; its pixels are read with the shared pictures
// (win32/drawing_surfaces.cpp) so that window shapes are built from memory.
#include "win32/silhouette.h"

#include "behaviour/cells.h"

int silhouette_cell_count(const silhouette_image *mask)
{
    if (!mask->bits || mask->columns <= 0 || mask->rows <= 0)
        return 0;
    int cells = mask->columns * mask->rows;
    return cells < sheet_image_count ? cells : sheet_image_count;
}
