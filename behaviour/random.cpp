// The linear congruential generator every random draw of the program comes from.
#include "behaviour/random.h"

#include <time.h>

#include "behaviour/text.h"

static uint32_t random_state;  // advanced once per draw
static int seed_is_fixed;      // 1: start-up seeds with fixed_seed instead of the time
static uint32_t fixed_seed;

void random_seed(uint32_t seed) { random_state = seed; }

int random_draw(void)
{
    random_state = random_state * 214013u + 2531011u;
    return (int)((random_state >> 16) & 0x7FFF);
}

void random_use_fixed_seed(uint32_t seed)
{
    fixed_seed = seed;
    seed_is_fixed = 1;
}

void random_use_time_seed(void) { seed_is_fixed = 0; }

void random_seed_for_start(void)
{
    random_seed(seed_is_fixed ? fixed_seed : (uint32_t)time(NULL));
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
