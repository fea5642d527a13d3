// The X11 program's decoders of the window manager's properties (x11/window_properties.h)
// and the engine's cut of a window stack into floors, under the fuzzer. The input's items,
// in a heap block of exactly their count, go through each decoder as the property's values,
// and the stack they decode to, with boxes from the same items, is cut into floors. A work
// area must lie inside its monitor, frame extents be sane, the stack hold the list's
// windows the highest first, and every floor lie on the top edge of a window of the stack.
// Any difference, or a sanitizer's report, aborts the run.
//
// Input: one byte choosing the monitor, then the items, each 8 bytes little-endian: a long
// as Xlib hands a 32-bit item over, or any other value a bad server could give.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "behaviour/floors.h"
#include "behaviour/platform.h"
#include "x11/window_properties.h"

enum { most_windows = 64 };

void platform_message(const char *, int) {}

static void fail(const char *what)
{
    fprintf(stderr, "fuzz_x_properties: %s\n", what);
    abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    static const screen_rect monitors[] = {
        {0, 0, 1024, 768}, {1024, 0, 800, 600}, {-1920, -200, 1920, 1080}, {0, 0, 1, 1},
        {2147483647 - 100, 2147483647 - 100, 100, 100}, {-2147483647 - 1, 0, 2147483647, 50},
    };
    const screen_rect *monitor = &monitors[data[0] % (sizeof monitors / sizeof monitors[0])];
    data++;
    size--;
    unsigned long count = size / 8;
    long *values = (long *)malloc(count ? count * sizeof(long) : 1);
    if (!values)
        return 0;
    for (unsigned long i = 0; i < count; i++) {
        uint64_t v = 0;
        for (int b = 7; b >= 0; b--)
            v = v << 8 | data[8 * i + (unsigned)b];
        values[i] = (long)v;
    }

    unsigned long desktop = current_desktop_of(values, count);
    if (desktop > 0xffffffffUL)
        fail("a desktop number wider than 32 bits");
    screen_rect area = work_area_from(values, count, desktop, monitor);
    if (area.width <= 0 || area.height <= 0 || area.left < monitor->left || area.top < monitor->top ||
        (int64_t)area.left + area.width > (int64_t)monitor->left + monitor->width ||
        (int64_t)area.top + area.height > (int64_t)monitor->top + monitor->height)
        fail("a work area outside its monitor");

    int32_t extents[4] = {-1, -1, -1, -1};
    if (frame_extents_from(values, count, extents)) {
        for (int i = 0; i < 4; i++)
            if (extents[i] < 0 || extents[i] > 4096)
                fail("frame extents out of all reason");
    } else if (extents[0] != -1) {
        fail("frame extents written though refused");
    }

    if (count > 0 && !atom_list_has(values, count, (unsigned long)values[count - 1] & 0xffffffffUL))
        fail("an atom list without its own last atom");

    uint64_t stack[most_windows];
    int listed = stack_highest_first(values, count, stack, most_windows);
    if (listed < 0 || listed > most_windows || (unsigned long)listed > count)
        fail("a stack longer than its list");
    for (int i = 0; i < listed; i++)
        if (stack[i] == 0 || stack[i] > 0xffffffffUL)
            fail("a window in the stack that is no X window");

    // The stack's windows, each boxed by four items of the list from its place on, round.
    window_box boxes[most_windows];
    for (int i = 0; i < listed; i++) {
        unsigned long at = (unsigned long)i * 4;
        boxes[i].left = (int32_t)values[at % count];
        boxes[i].top = (int32_t)values[(at + 1) % count];
        boxes[i].width = (int32_t)values[(at + 2) % count];
        boxes[i].height = (int32_t)values[(at + 3) % count];
        boxes[i].window = stack[i];
    }
    static floor_segment floors[max_floors];
    int floor_count = floors_from_windows(boxes, listed, floors, max_floors);
    if (floor_count < 0 || floor_count > max_floors)
        fail("more floors than room");
    for (int f = 0; f < floor_count; f++) {
        int on_a_window = 0;
        for (int i = 0; i < listed && !on_a_window; i++)
            on_a_window = floors[f].window == boxes[i].window && floors[f].y == boxes[i].top &&
                          floors[f].left >= boxes[i].left && floors[f].left <= floors[f].right &&
                          (int64_t)floors[f].right < (int64_t)boxes[i].left + boxes[i].width;
        if (!on_a_window)
            fail("a floor on no window's top edge");
    }
    free(values);
    return 0;
}
