// One step of the pet as the programs run it on their timers: the drag step while the user
// holds it, the behaviour tick otherwise, and what the step changed for the window.
#pragma once

#include <stdint.h>

struct pet_state_record;

struct pet_step_change {
    int32_t old_x, old_y;  // the engine's position before the step
    int frame_changed;     // the cell or its mirroring changed: a new picture and shape
    int moved;             // the position changed
};

pet_step_change step_pet(pet_state_record *pet);
