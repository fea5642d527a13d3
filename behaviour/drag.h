// Carrying the pet with the mouse: grab, move and release (declared in behaviour/engine.h)
// and the animation played while it is held. Pointer positions are inside the cell, in the
// engine's units (logical_pointer); the platform calls go out through behaviour/platform.h.
#pragma once

#include <stdint.h>

#include "behaviour/engine.h"

// The held pet's step: its drag animation, if it has one, goes on.
void drag_step(pet_state_record *pet);
void set_position(pet_state_record *pet, int32_t x, int32_t y);
