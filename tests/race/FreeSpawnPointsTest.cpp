#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Random.h"
#include "race/Ball.h"
#include "race/FreeSpawnPoints.h"
#include "race/RaceCourse.h"

namespace {

// The draw the bench made with a plain list: the point at the drawn rank leaves by value, so
// where points coincide the first free one at that position goes.
std::vector<glm::vec3> DrawWithAList(std::vector<glm::vec3> free, engine::Random& random) {
    std::vector<glm::vec3> taken;
    while (!free.empty()) {
        const int drawn = random.Range(0, static_cast<int>(free.size()));
        const glm::vec3 position = free[static_cast<size_t>(drawn)];
        free.erase(std::find(free.begin(), free.end(), position));
        taken.push_back(position);
    }
    return taken;
}

// The same draws through FreeSpawnPoints, the positions bit for bit and the points left.
void ExpectSameDraws(const std::vector<glm::vec3>& points, uint64_t seed) {
    engine::Random listRandom(seed), pointsRandom(seed);
    const std::vector<glm::vec3> expected = DrawWithAList(points, listRandom);
    FreeSpawnPoints free(points);
    for (size_t n = 0; n < expected.size(); ++n) {
        ASSERT_EQ(free.Count(), points.size() - n);
        const int drawn = pointsRandom.Range(0, static_cast<int>(free.Count()));
        const glm::vec3 got = free.Take(static_cast<size_t>(drawn));
        ASSERT_EQ(std::signbit(got.x), std::signbit(expected[n].x)) << "draw " << n;
        ASSERT_EQ(got, expected[n]) << "draw " << n << ", seed " << seed;
    }
    EXPECT_TRUE(free.Empty());
}

TEST(FreeSpawnPoints, DrawTheSamePointsAsAListThatErasesByValue) {
    // A grid, a grid where every position comes three times, a mix of coinciding and lone
    // points with 0 and -0 on one axis (equal positions), and a single point.
    std::vector<glm::vec3> grid, tripled, mixed;
    for (int i = 0; i < 60; ++i)
        grid.emplace_back(static_cast<float>(i % 6), 0.55f, -static_cast<float>(i / 6));
    for (int i = 0; i < 45; ++i) tripled.emplace_back(static_cast<float>(i % 15), 0.0f, 1.0f);
    for (int i = 0; i < 40; ++i)
        mixed.emplace_back(i % 4 == 0 ? -0.0f : 0.0f + static_cast<float>(i % 3 == 0 ? 0 : i), 1.0f,
                           static_cast<float>(i % 5 == 0));
    for (uint64_t seed : {1u, 7u, 99u, 2024u}) {
        ExpectSameDraws(grid, seed);
        ExpectSameDraws(tripled, seed);
        ExpectSameDraws(mixed, seed);
        ExpectSameDraws({glm::vec3(2.0f)}, seed);
    }
}

TEST(FreeSpawnPoints, APointAtANaNPositionIsTakenByItself) {
    const float nan = std::nanf("");
    FreeSpawnPoints free({glm::vec3(nan, 0.0f, 0.0f), glm::vec3(1.0f), glm::vec3(nan, 0.0f, 0.0f)});
    EXPECT_TRUE(std::isnan(free.Take(2).x));
    EXPECT_EQ(free.Take(1), glm::vec3(1.0f)) << "the first NaN point is still free";
    EXPECT_TRUE(std::isnan(free.Take(0).x));
    EXPECT_TRUE(free.Empty());
}

// Seeded races place their balls where they always have: these are the points (bench index per
// roster record) that three races in a row drew before the bench kept its free points in a tree.
TEST(FreeSpawnPoints, ASeededRaceReplaysItsBallPlacement) {
    struct Replay {
        uint64_t seed;
        std::vector<std::vector<int>> races;
    };
    const Replay replays[] = {
        {7, {{3, 4, 1, 5, 7}, {3, 0, 11, 6, 2}, {10, 7, 9, 6, 8}}},
        {12345, {{6, 4, 7, 3, 8}, {1, 9, 10, 7, 3}, {9, 2, 7, 6, 4}}},
    };
    for (const Replay& replay : replays) {
        SaveFolder saves;
        RaceCourse course(saves,
                          {.ballCount = 5, .spawnRows = 3, .spawnColumns = 4, .seed = replay.seed});
        std::vector<glm::vec3> points;
        for (const auto& point : course.bench->spawnPoints)
            points.push_back(point->GetTransform().WorldPosition());
        for (const std::vector<int>& expected : replay.races) {
            course.bench->ReadyBalls();
            std::vector<int> drawn;
            for (const auto& record : *course.race->BallDataContainer()) {
                const glm::vec3 at = record->ball->GetTransform().WorldPosition();
                const auto point = std::find(points.begin(), points.end(), at);
                drawn.push_back(static_cast<int>(point - points.begin()));
            }
            EXPECT_EQ(drawn, expected) << "seed " << replay.seed;
        }
    }
}

}  // namespace
