// The pet a native test works on: one at a time, started and freed by the test through
// these, so that test bodies read pet_state-> as the engine's own code reads pet->.
#pragma once

#include "behaviour/engine.h"
#include "behaviour/pet_state.h"

// The test's pet; none before start_test_pet and after free_test_pet.
extern pet_state_record *pet_state;

// pet_start as the first pet of a run (index 0 unless given), kept in pet_state after
// freeing the one before; 1 when it started.
int start_test_pet(const pet_world *world, const Settings *settings, int32_t index = 0);
void free_test_pet(void);
