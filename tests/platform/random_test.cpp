#include <gtest/gtest.h>

#include "platform/system/system.h"

TEST(CrtRandom, MatchesTheClassicSequence)
{
    // The first draws of the classic generator for seed 1 and seed 0.
    sys::crt_srand(1);
    const int seed1[] = {41, 18467, 6334, 26500, 19169};
    for (int v : seed1) EXPECT_EQ(sys::crt_rand(), v);
    sys::crt_srand(0);
    EXPECT_EQ(sys::crt_rand(), 38);
    EXPECT_EQ(sys::crt_rand(), 7719);
    for (int i = 0; i < 10000; i++) {
        int v = sys::crt_rand();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 0x7FFF);
    }
}
