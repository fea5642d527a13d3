// Cutting a silhouette cell into the vertical strips of a window shape.
#include "behaviour/silhouette_strips.h"

int silhouette_strips(const silhouette_mask *mask, int32_t cell, int mirrored, int32_t scale,
                      shape_strip *strips, int max_count)
{
    int32_t columns = mask->columns;
    int32_t cell_width = mask->cell_width;
    int32_t cell_height = mask->cell_height;
    if (columns <= 0 || cell < 0 || scale < 1 || cell_width < 1 || cell_height < 1)
        return 0;
    int64_t column = cell % columns;
    int64_t row = cell / columns;
    int count = 0;
    for (int32_t n = 0; n < cell_width; n++) {
        int64_t px = column * cell_width + n;
        if (px >= mask->width)
            break;
        int32_t x = mirrored ? cell_width - 1 - n : n;
        int32_t run_start = -1;
        for (int32_t i = 0; i <= cell_height; i++) {
            int64_t py = row * cell_height + i;
            int inside = i < cell_height && py < mask->height &&
                         mask->pixel(mask->data, (int32_t)px, (int32_t)py);
            if (inside && run_start < 0) {
                run_start = i;
            } else if (!inside && run_start >= 0) {
                if (count < max_count) {
                    shape_strip strip = {x * scale, run_start * scale, scale, (i - run_start) * scale};
                    strips[count++] = strip;
                }
                run_start = -1;
            }
        }
    }
    return count;
}
