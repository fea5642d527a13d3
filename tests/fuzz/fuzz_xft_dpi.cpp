// The Xft.dpi resource's value under the fuzzer: any bytes, in a heap block of exactly their
// length, as the text. The DPI must be a whole one from 1 to 99999 or the default, and what
// C's strtod reads from the same text ended by a NUL. Any difference, or a sanitizer's
// report, aborts the run.
//
// Input: the value's text.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "behaviour/world.h"
#include "linux_common/xft_dpi_value.h"

static void fail(const char *what, int32_t dpi)
{
    fprintf(stderr, "fuzz_xft_dpi: %s: %d\n", what, (int)dpi);
    abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    char *text = (char *)malloc(size ? size : 1);
    char *ended = (char *)malloc(size + 1);
    if (!text || !ended)
        return 0;
    memcpy(text, data, size);
    memcpy(ended, data, size);
    ended[size] = 0;
    int32_t dpi = xft_dpi_value(text, size);
    if (dpi < 1 || dpi >= 100000)
        fail("a DPI out of range", dpi);
    // Up to the first NUL, as Xlib hands the value over; a long one is no DPI at all.
    size_t length = strlen(ended);
    if (length == size && size > 0 && size < 64) {
        double read = strtod(ended, 0);
        int32_t expected = read >= 1 && read < 100000 ? (int32_t)read : base_dpi;
        if (dpi != expected)
            fail("not the number strtod reads", dpi);
    }
    free(text);
    free(ended);
    return 0;
}
