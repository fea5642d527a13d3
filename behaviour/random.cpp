// The linear congruential generator every random draw of the program comes from.
#include "behaviour/random.h"

static uint32_t random_state;  // advanced once per draw

void random_seed(uint32_t seed) { random_state = seed; }

int random_draw(void)
{
    random_state = random_state * 214013u + 2531011u;
    return (int)((random_state >> 16) & 0x7FFF);
}
