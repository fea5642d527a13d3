// Window tops as floors (Walk On Windows=1): the floors a backend reports in screen pixels,
// the same floors in the pet's world, the ground under the pet, its fall when there is none
// and its ride on a window that moves. The backend pushes floors with set_pet_floors
// (behaviour/engine.h) whenever its windows change; the engine asks for nothing. With the option off the floors
// are kept but nothing reads them, so the pet lives exactly as without them.
#pragma once

#include <stdint.h>

#include "behaviour/pet_step.h"
#include "behaviour/window_stack.h"

struct pet_state_record;

enum {
    // Where the paws are in every cell of the artwork: their lowest row is 40, and
    // columns 10..31 hold the paws of every standing pose (the same when mirrored).
    feet_height = 41,  // from the cell's top to the row under the paws
    feet_left = 10,
    feet_right = 31,
};

// The floors now, in the backend's order (the highest window first); copied. A pet standing
// on a window that moved rides with it: it keeps its place on the window's top, held inside
// its world. Returns 1 when it moved (change says from where), for the step layer to show.
// Out of memory for the list, the pet keeps no floors and lives as with the option off.
int take_pet_floors(pet_state_record *pet, const floor_segment *floors, int count,
                    pet_step_change *change);

// The lowest y (logical) the pet may take on its way down from y while its paws sweep the
// columns of positions x_from..x_to: the highest floor at or below its paws there, else the
// bottom margin's limit.
int32_t ground_below(pet_state_record *pet, int32_t x_from, int32_t x_to, int32_t y);

// 1 when the pet stands on its ground at its place (a floor or the bottom margin).
int pet_on_ground(pet_state_record *pet);

// The script's falling action (zero-based): the first that moves straight down, shows one
// image and lands through a Y-bound list; else the first that moves straight down with a
// Y-bound list; -1 when the script has none.
int32_t falling_action(pet_state_record *pet);

// 1 when an action keeps the pet off the ground by itself: it moves up or down, or it is
// where a straight climb ends at the top (its Y-bound list names it).
int action_holds_on(pet_state_record *pet, int32_t action);

// The tick's first look with the option on: a pet with no ground under it that nothing
// holds starts the falling action at its first image, facing as it was. 1 when it did.
int start_fall_if_unsupported(pet_state_record *pet);

