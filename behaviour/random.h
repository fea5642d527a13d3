// The program's one random generator: the classic linear congruential one, so that a seed
// gives the same life of the cat in the simulator and in the program.
#pragma once

#include <stdint.h>

void random_seed(uint32_t seed);
int random_draw(void);  // 0..32767
