// Xft.dpi's text as a DPI (xft_dpi_value.h).
#include "linux_common/xft_dpi_value.h"

#include <stdlib.h>
#include <string.h>

#include "behaviour/world.h"

int32_t xft_dpi_value(const char *text, size_t length)
{
    char copy[64];  // far more than any DPI is written with
    if (length == 0 || length >= sizeof copy)
        return base_dpi;
    memcpy(copy, text, length);
    copy[length] = 0;
    double read = strtod(copy, 0);
    return read >= 1 && read < 100000 ? (int32_t)read : base_dpi;
}
