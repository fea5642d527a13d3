// The X properties the pet reads from other programs and the window manager, decoded from
// their values alone: the 32-bit items as Xlib hands them over (each in a long, widened with
// its sign) and their count. No Xlib here, so that any values can be tried on them; the
// callers ask the server and pass on only properties of format 32.
#pragma once

#include <stdint.h>

#include "behaviour/world.h"

// _NET_CURRENT_DESKTOP: the desktop's number, 0 without one.
unsigned long current_desktop_of(const long *values, unsigned long count);

// _NET_WORKAREA (x, y, width, height for each desktop) for the given desktop, cut to the
// monitor; the monitor when the list is too short, or the rectangle misses it or has no
// size (a negative one included). A desktop the list does not reach takes the first rectangle.
screen_rect work_area_from(const long *values, unsigned long count, unsigned long desktop,
                           const screen_rect *monitor);

// _NET_FRAME_EXTENTS (left, right, top, bottom): 1 with them in extents[4] when there are
// four of a sane size, else 0 (a frame of none).
int frame_extents_from(const long *values, unsigned long count, int32_t extents[4]);

// 1 when an atom list (_NET_WM_STATE, _NET_WM_WINDOW_TYPE) holds atom.
int atom_list_has(const long *values, unsigned long count, unsigned long atom);

// _NET_CLIENT_LIST_STACKING, which lists the bottom window first, into windows the highest
// first, at most max_count; how many were written (None left out).
int stack_highest_first(const long *values, unsigned long count, uint64_t *windows, int max_count);
