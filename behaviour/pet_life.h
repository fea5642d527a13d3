// The step layer: the pets' life as every backend runs it (declared in behaviour/engine.h),
// and the one place inside the engine that turns what a step changed into platform calls.
#pragma once

#include "behaviour/engine.h"
#include "behaviour/pet_step.h"

// The platform calls that show one step's change of pet (none when nothing changed).
void show_step(pet_state_record *pet, const pet_step_change *change);

// One pet's share of a timer tick: a behaviour or drag step, then what it changed on the
// screen; nothing while the pet is covered.
void pet_timer_tick(pet_state_record *pet);
