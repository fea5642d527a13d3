// The generator must be the classic linear congruential one: the same seed gives the same
// cat in the simulator and in the program.
#include <gtest/gtest.h>

#include "behaviour/random.h"

TEST(Random, ClassicSequenceFromSeedOne)
{
    random_seed(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169};
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(expected[i], random_draw()) << "draw " << i;
}

TEST(Random, DrawsStayInRange)
{
    random_seed(0xFFFFFFFFu);
    for (int i = 0; i < 100000; i++) {
        int r = random_draw();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 32767);
    }
}
