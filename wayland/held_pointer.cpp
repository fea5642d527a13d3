// The held pointer's place (held_pointer.h).
#include "wayland/held_pointer.h"

void held_start(held_pointer *held, double x, double y, int relative_offered)
{
    held->x = x;
    held->y = y;
    held->relative_offered = relative_offered;
}

void held_relative(held_pointer *held, double dx, double dy)
{
    held->x += dx;
    held->y += dy;
}

// Where relative moves are offered, motion's positions are left alone: on sway they count
// from where the surface was at the press.
void held_motion(held_pointer *held, double x, double y)
{
    if (held->relative_offered)
        return;
    held->x = x;
    held->y = y;
}

int held_frame(held_pointer *) { return 1; }
