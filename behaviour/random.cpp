// The linear congruential generator every random draw of a pet comes from, and the seed a
// run gives its pets.
#include "behaviour/random.h"

#include <time.h>

#include "behaviour/text.h"

static int seed_is_fixed;  // 1: start-up seeds with fixed_seed instead of the time
static uint32_t fixed_seed;

int random_draw(uint32_t *state)
{
    *state = *state * 214013u + 2531011u;
    return (int)((*state >> 16) & 0x7FFF);
}

void random_use_fixed_seed(uint32_t seed)
{
    fixed_seed = seed;
    seed_is_fixed = 1;
}

void random_use_time_seed(void) { seed_is_fixed = 0; }

uint32_t random_seed_for_start(int32_t index)
{
    // Wraps past 4294967295 as the seed's arithmetic does everywhere.
    return (seed_is_fixed ? fixed_seed : (uint32_t)time(NULL)) + (uint32_t)index;
}

int parse_seed(const char *text, uint32_t *seed)
{
    uint64_t value = 0;
    const char *end = 0;
    if (!text || !read_decimal(text, '\0', UINT32_MAX, &value, &end))
        return 0;
    *seed = (uint32_t)value;
    return 1;
}
