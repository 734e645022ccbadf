// The one seeded generator and its range rules.

#include <gtest/gtest.h>

#include <set>

#include "platform/core/random.h"

namespace fb {
namespace {

// Each case draws 4000 values from one seeded sequence and collects the distinct ones, so the
// smallest and largest in the set must be exactly the expected ends. For {10, 2} that means 3 to
// 10: the first argument can come up, the second cannot.
TEST(Random, IntegerRangesFollowTheBoundsOrder) {
    struct Case {
        int a, b, lo, hi;
    };
    // [a, b) when a < b; (b, a] when a > b; a when equal.
    const Case cases[] = {
        {-10, 10, -10, 9}, {10, 2, 3, 10}, {5, 20, 5, 19}, {0, 1, 0, 0}, {4, 4, 4, 4}};
    Random::seed(7);
    for (const Case& c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 4000; ++i) {
            int v = Random::range_int(c.a, c.b);
            ASSERT_GE(v, c.lo) << c.a << ".." << c.b;
            ASSERT_LE(v, c.hi) << c.a << ".." << c.b;
            seen.insert(v);
        }
        EXPECT_EQ(*seen.begin(), c.lo) << c.a << ".." << c.b;
        EXPECT_EQ(*seen.rbegin(), c.hi) << c.a << ".." << c.b;
    }
}

TEST(Random, FloatRangesIncludeBothEnds) {
    Random::seed(9);
    for (int i = 0; i < 20000; ++i) {
        float v = Random::range_float(-15.0f, 15.0f);
        ASSERT_GE(v, -15.0f);
        ASSERT_LE(v, 15.0f);
        float w = Random::range_float(3.0f, -3.0f);
        ASSERT_GE(w, -3.0f);
        ASSERT_LE(w, 3.0f);
    }
    // Equal ends leave one possible value, so the comparison is exact.
    EXPECT_EQ(Random::range_float(2.5f, 2.5f), 2.5f);
}

TEST(Random, TheSameSeedRepeatsTheSameDraws) {
    Random::seed(42);
    std::vector<int> first;
    for (int i = 0; i < 50; ++i) first.push_back(Random::range_int(0, 1000));
    // Seeding again restarts the sequence, so the next 50 draws must match the stored ones
    // position by position.
    Random::seed(42);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(Random::range_int(0, 1000), first[static_cast<std::size_t>(i)]);
}

}  // namespace
}  // namespace fb
