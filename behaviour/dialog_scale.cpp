// The dialogs' scale at a DPI and the block enlargement of their pictures, for every platform.
#include "behaviour/dialog_scale.h"

#include <string.h>

#include "behaviour/world.h"

int32_t dialog_picture_scale(int32_t dpi) { return scale_from_dpi(0, dpi); }

int32_t dialog_length(int32_t length, int32_t dpi)
{
    if (dpi < 1)
        dpi = base_dpi;
    int64_t scaled = ((int64_t)length * dpi + base_dpi / 2) / base_dpi;
    if (length > 0 && scaled < 1)
        scaled = 1;
    if (scaled > INT32_MAX)
        return INT32_MAX;
    return (int32_t)scaled;
}

int32_t dialog_fitting_dpi(int32_t dpi, int32_t width, int32_t height, int32_t area_width,
                           int32_t area_height)
{
    if (dpi < 1)
        dpi = base_dpi;
    const int32_t lowest = base_dpi / 2;
    // Lengths grow with the DPI, so the first that fits from the top is the highest.
    for (int32_t at = dpi; at > lowest; at--)
        if (dialog_length(width, at) <= area_width && dialog_length(height, at) <= area_height)
            return at;
    return dpi < lowest ? dpi : lowest;
}

void enlarge_picture(const unsigned char *source, int32_t width, int32_t height,
                     int32_t pixel_size, int32_t scale, unsigned char *target)
{
    if (scale < 1 || width < 1 || height < 1 || pixel_size < 1)
        return;
    size_t row_bytes = (size_t)width * scale * pixel_size;
    for (int32_t y = 0; y < height; y++) {
        unsigned char *first_row = target + (size_t)y * scale * row_bytes;
        const unsigned char *pixel = source + (size_t)y * width * pixel_size;
        unsigned char *out = first_row;
        for (int32_t x = 0; x < width; x++, pixel += pixel_size)
            for (int32_t k = 0; k < scale; k++, out += pixel_size)
                memcpy(out, pixel, (size_t)pixel_size);
        // The block's other rows are the first one again.
        for (int32_t k = 1; k < scale; k++)
            memcpy(first_row + k * row_bytes, first_row, row_bytes);
    }
}
