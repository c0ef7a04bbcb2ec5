/*
 * Pins three promises of the generator: an integer range leaves out its upper bound, a float range
 * can reach it, and equal seeds give equal runs.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"

namespace {

TEST(Random, IntegerRangesExcludeTheUpperBound) {
    engine::Random r(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = r.Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 5u) << "every value below the bound comes up";
    EXPECT_EQ(r.Range(4, 4), 4);
    // A reversed range returns its first argument, as the empty one above does.
    EXPECT_EQ(r.Range(5, 1), 5);
}

TEST(Random, RealRangesIncludeBothBounds) {
    EXPECT_EQ(engine::Random::UnitFromBits(0), 0.0f);
    // Twenty-four set bits, 16777215, must give exactly 1, so the top of a float range can be
    // reached.
    EXPECT_EQ(engine::Random::UnitFromBits((1u << 24) - 1), 1.0f);
    engine::Random r(3);
    for (int i = 0; i < 2000; ++i) {
        float v = r.Range(-1.5f, 2.5f);
        ASSERT_GE(v, -1.5f);
        ASSERT_LE(v, 2.5f);
    }
}

TEST(Random, ASeedRepeatsItsRun) {
    engine::Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 50; ++i) {
        int va = a.Range(0, 1000);
        EXPECT_EQ(va, b.Range(0, 1000));
        differs = differs || va != c.Range(0, 1000);
    }
    EXPECT_TRUE(differs);
}

}  // namespace
