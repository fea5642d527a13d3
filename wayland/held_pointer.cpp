// The held pointer's place (held_pointer.h).
#include "wayland/held_pointer.h"

// Tracks where the pointer is during a carry: held_start clears every field and sets the place at
// the press, held_relative sums a group's moves, held_motion keeps its last motion, and held_frame
// applies one of them and clears the group for the next.
void held_start(held_pointer *held, double x, double y)
{
    *held = held_pointer{};
    held->x = x;
    held->y = y;
}

void held_relative(held_pointer *held, double dx, double dy)
{
    held->relative_pending = 1;
    held->dx += dx;
    held->dy += dy;
}

void held_motion(held_pointer *held, double x, double y)
{
    held->motion_pending = 1;
    held->motion_x = x;
    held->motion_y = y;
}

int held_frame(held_pointer *held)
{
    double x = held->x, y = held->y;
    if (held->relative_pending) {
        held->relative_seen = 1;
        held->x += held->dx;
        held->y += held->dy;
    } else if (held->motion_pending && !held->relative_seen) {
        held->x = held->motion_x;
        held->y = held->motion_y;
    }
    held->relative_pending = held->motion_pending = 0;
    held->dx = held->dy = 0;
    // Compared with the place saved at the top, so a group whose relative moves sum to zero
    // reports no change.
    return held->x != x || held->y != y;
}
