// The window manager's properties decoded from their 32-bit items (window_properties.h).
#include "x11/window_properties.h"

// Xlib widens each 32-bit item into a long with its sign: the item's own bits.
static uint32_t item(long value) { return (uint32_t)((unsigned long)value & 0xffffffffUL); }

unsigned long current_desktop_of(const long *values, unsigned long count)
{
    return count >= 1 ? item(values[0]) : 0;
}

screen_rect work_area_from(const long *values, unsigned long count, unsigned long desktop,
                           const screen_rect *monitor)
{
    screen_rect result = *monitor;
    if (count < 4)
        return result;
    // Compared by division, as no product can wrap then.
    if (desktop >= count / 4)
        desktop = 0;
    const long *area = values + 4 * desktop;
    // Each item as Xlib gives it, a 32-bit number with its sign: a width it made negative
    // makes no rectangle.
    int64_t left = (int32_t)item(area[0]), top = (int32_t)item(area[1]);
    int64_t right = left + (int32_t)item(area[2]), bottom = top + (int32_t)item(area[3]);
    if (left < monitor->left)
        left = monitor->left;
    if (top < monitor->top)
        top = monitor->top;
    if (right > (int64_t)monitor->left + monitor->width)
        right = (int64_t)monitor->left + monitor->width;
    if (bottom > (int64_t)monitor->top + monitor->height)
        bottom = (int64_t)monitor->top + monitor->height;
    if (right > left && bottom > top) {
        screen_rect area_rect = {(int32_t)left, (int32_t)top, (int32_t)(right - left),
                                 (int32_t)(bottom - top)};
        result = area_rect;
    }
    return result;
}

int frame_extents_from(const long *values, unsigned long count, int32_t extents[4])
{
    enum { widest_frame = 4096 };  // a frame wider than a screen is no frame
    if (count != 4)
        return 0;
    for (int i = 0; i < 4; i++)
        if (item(values[i]) > widest_frame)
            return 0;
    for (int i = 0; i < 4; i++)
        extents[i] = (int32_t)item(values[i]);
    return 1;
}

int atom_list_has(const long *values, unsigned long count, unsigned long atom)
{
    for (unsigned long i = 0; i < count; i++)
        if (item(values[i]) == atom)
            return 1;
    return 0;
}

int stack_highest_first(const long *values, unsigned long count, uint64_t *windows, int max_count)
{
    int n = 0;
    for (unsigned long i = count; i > 0 && n < max_count; i--)
        if (item(values[i - 1]) != 0)
            windows[n++] = item(values[i - 1]);
    return n;
}
