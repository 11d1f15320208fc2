/*
 * Draws many targets from seeded generators and checks the range of ranks climbed for each
 * starting band, and the limit at the top.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/core/Random.h"
#include "ranking/ClimbTarget.h"

TEST(ClimbTarget, EachBandDrawsEveryClimbFromItsLowestToItsHighest) {
    struct Case {
        int32_t from;
        int32_t fewest;
        int32_t most;
    };
    const Case cases[] = {{1500, 50, 74}, {1001, 50, 74}, {1000, 20, 39},
                          {101, 20, 39},  {100, 1, 4},    {5, 1, 4}};
    engine::Random random(11);
    for (const auto& c : cases) {
        std::set<int32_t> climbs;
        for (int i = 0; i < 3000; ++i) climbs.insert(c.from - DrawClimbTarget(random, c.from));
        EXPECT_EQ(*climbs.begin(), c.fewest) << "from " << c.from;
        EXPECT_EQ(*climbs.rbegin(), c.most) << "from " << c.from;
        // Shows that no climb in the band is missed: from 1500, 50 to 74 makes 25 distinct values.
        EXPECT_EQ(climbs.size(), static_cast<size_t>(c.most - c.fewest + 1)) << "from " << c.from;
    }
}

// From rank 3 a climb of up to 4 would pass rank 1, so only 1 and 2 may appear.
TEST(ClimbTarget, NeverGoesPastRankOne) {
    engine::Random random(3);
    std::set<int32_t> fromThree;
    for (int i = 0; i < 500; ++i) {
        fromThree.insert(DrawClimbTarget(random, 3));
        EXPECT_EQ(DrawClimbTarget(random, 2), 1);
    }
    EXPECT_EQ(fromThree, (std::set<int32_t>{1, 2}));
}
