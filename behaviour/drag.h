// Carrying the pet with the mouse: grab, move, release, and the animation played while
// it is held. Pointer positions are inside the cell, in the engine's units (logical_pointer);
// the platform calls go out through behaviour/platform.h.
#pragma once

#include <stdint.h>

// A press while the pet is held is ignored.
void grab_pet(int32_t pointer_x, int32_t pointer_y);
// A move of the pointer while the left button is held (the caller checks the button).
void drag_pet(int32_t pointer_x, int32_t pointer_y);
// The end of a drag, by the button going up or by the capture going elsewhere: the pet stays
// where it is. Runs once per grab, also when a platform call makes it again from inside.
void release_pet(void);
void drag_step(void);
void set_position(int32_t y, int32_t x);
