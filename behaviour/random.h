// The random generator, one per pet: the classic linear congruential one, so that a seed
// gives the same life of the cat in the simulator and in the program.
#pragma once

#include <stdint.h>

// A generator is its state: advanced once per draw.
int random_draw(uint32_t *state);  // 0..32767

// pet_start seeds with the time in seconds, unless a test or the simulator fixed a seed
// beforehand so that a run can be repeated exactly; pet k of a run adds k to either.
void random_use_fixed_seed(uint32_t seed);
void random_use_time_seed(void);  // back to seeding with the time
uint32_t random_seed_for_start(int32_t index);  // what pet_start seeds pet index with

// A seed as the program and the simulator take it after --seed: decimal digits only, from 0
// to 4294967295. 1 with *seed set, or 0 for any other text (none included).
int parse_seed(const char *text, uint32_t *seed);
