// Where a pet is on the screen: its window's place and size in screen pixels from the
// engine's logical position and world, and carrying the pet over into another world. What
// a backend reads of it is pet_view (behaviour/engine.h).
#pragma once

#include <stdint.h>

#include "behaviour/world.h"

struct pet_state_record;

int32_t pet_window_size(const pet_state_record *pet);  // 42 times the scale
int32_t pet_screen_x(const pet_state_record *pet);     // the engine's position in screen pixels
int32_t pet_screen_y(const pet_state_record *pet);

// Makes world the pet's, keeping its screen place as nearly as the new scale and limits
// allow; its action and frame go on. Returns 1 when the scale changed (the backend then
// remakes what depends on the window's size).
int move_into_world(pet_state_record *pet, const pet_world *world);

// Puts the pet where a screen point (its window's top-left corner) falls in world, held
// inside the engine's limits there.
void place_pet_in_world(pet_state_record *pet, const pet_world *world, int32_t screen_x,
                        int32_t screen_y);
