// The value of the Xft.dpi resource as a DPI, from its text alone (no Xlib), so that any
// text can be tried on it.
#pragma once

#include <stddef.h>
#include <stdint.h>

// The number the text starts with, as C's strtod reads it (white space, a sign, a
// fraction), cut to a whole DPI; base_dpi when it is below 1, not below 100000, or there is
// none. Reads length bytes at most and needs no terminator.
int32_t xft_dpi_value(const char *text, size_t length);
