// Cutting a silhouette cell into the vertical strips of a window shape.
#include "behaviour/silhouette_strips.h"

int silhouette_strips(const silhouette_mask *mask, int32_t cell, int mirrored, int32_t scale,
                      shape_strip *strips, int max_count)
{
    int32_t columns = mask->columns;
    int32_t width = mask->cell_width, height = mask->cell_height;
    if (columns <= 0 || cell < 0 || scale < 1 || width <= 0 || height <= 0)
        return 0;
    // Kept in 64 bits so that column * width and row * height cannot wrap.
    int64_t column = cell % columns;
    int64_t row = cell / columns;
    int count = 0;
    for (int32_t n = 0; n < width; n++) {
        int64_t px = column * width + n;
        // A cell cut off by the mask's right edge stops at that edge.
        if (px >= mask->width)
            break;
        // Mirroring reverses the columns inside the cell: n = 0 is drawn at x = width - 1.
        int32_t x = mirrored ? width - 1 - n : n;
        int32_t run_start = -1;
        // The loop runs one step past the cell's last row, where inside is 0, so a run that
        // reaches the bottom still gets closed.
        for (int32_t i = 0; i <= height; i++) {
            int64_t py = row * height + i;
            int inside = i < height && py < mask->height &&
                         mask->pixel(mask->data, (int32_t)px, (int32_t)py);
            if (inside && run_start < 0) {
                run_start = i;
            } else if (!inside && run_start >= 0) {
                // Strips beyond max_count are dropped, but the scan still finishes, so count never
                // exceeds max_count.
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
