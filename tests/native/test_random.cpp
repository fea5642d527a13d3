// The generator must be the classic linear congruential one: the same seed gives the same
// cat in the simulator and in the program.
#include <gtest/gtest.h>

#include "behaviour/random.h"

TEST(Random, ClassicSequenceFromSeedOne)
{
    uint32_t state = 1;
    const int expected[] = {41, 18467, 6334, 26500, 19169};
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(expected[i], random_draw(&state)) << "draw " << i;
}

TEST(Random, DrawsStayInRange)
{
    uint32_t state = 0xFFFFFFFFu;
    for (int i = 0; i < 100000; i++) {
        int r = random_draw(&state);
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 32767);
    }
}

// The seed text the program's and the simulator's --seed take: digits only, 0..2^32-1.
TEST(Random, SeedText)
{
    const struct {
        const char *text;
        int ok;
        uint32_t seed;
    } cases[] = {
        {"0", 1, 0},
        {"7", 1, 7},
        {"00042", 1, 42},
        {"4294967295", 1, 4294967295u},
        {"4294967296", 0, 0},
        {"99999999999999999999999", 0, 0},  // past 64 bits as well
        {"", 0, 0},
        {"-1", 0, 0},
        {"+1", 0, 0},
        {" 1", 0, 0},
        {"1 ", 0, 0},
        {"12a", 0, 0},
        {"0x10", 0, 0},
        {nullptr, 0, 0},
    };
    for (const auto &c : cases) {
        uint32_t seed = 123;
        EXPECT_EQ(c.ok, parse_seed(c.text, &seed)) << (c.text ? c.text : "(none)");
        EXPECT_EQ(c.ok ? c.seed : 123u, seed) << (c.text ? c.text : "(none)") << ": left alone when refused";
    }
}
