#include <gtest/gtest.h>

#include <string>

#include "scenes/CourseRace.h"

// The shipped courses race as the game wants them to, on real physics with a fixed seed: a race
// lasts 20 to 60 seconds from the release to its end, with the first track alone as with all
// five; balls overtake each other; none trips the stuck kick while it waits on the bench, and
// none stays stuck for long; lava takes a ball now and then, never most of them. The figures
// over many races are in CourseReportTest.

namespace {

constexpr int kRaces = 3;

struct Play {
    int balls;
    int tracks;
};

class ShippedCoursePlays : public ::testing::TestWithParam<std::tuple<const char*, Play>> {};
class ShippedCourseLava : public ::testing::TestWithParam<const char*> {};

TEST_P(ShippedCoursePlays, RacesLastTheirTimeAndBallsOvertakeAndRollFree) {
    const auto& [file, play] = GetParam();
    SaveFolder saves;
    CourseRace race(
        saves, {.file = file, .ballCount = play.balls, .unlockedTracks = play.tracks, .seed = 5});
    int overtakes = 0, leaderChanges = 0;
    for (int i = 0; i < kRaces; ++i) {
        const RaceFigures figures = race.Run();
        SCOPED_TRACE("race " + std::to_string(i));
        ASSERT_TRUE(figures.ended);
        EXPECT_GE(figures.seconds, 20.0);
        EXPECT_LE(figures.seconds, 60.0);
        EXPECT_EQ(figures.stuckOnBench, 0) << "the bench holds its balls on the move";
        EXPECT_LE(figures.stuckKicks, 3);
        EXPECT_LE(figures.longestStuckSpell, 1.0) << "a kick frees a ball at once";
        EXPECT_LE(figures.lavaLosses * 2, play.balls) << "lava never takes most of the balls";
        overtakes += figures.overtakes;
        leaderChanges += figures.leaderChanges;
    }
    if (play.balls >= 4) {
        EXPECT_GE(overtakes, kRaces * 4) << "the order changes in every race";
        EXPECT_GE(leaderChanges, kRaces) << "and so does the lead";
    }
}

// Lava takes a ball now and then: at most about once in four races of eight balls on the first
// course, so it takes more than a few races to tell; here, up to twenty.
TEST_P(ShippedCourseLava, TakesABallNowAndThen) {
    SaveFolder saves;
    CourseRace race(saves, {.file = GetParam(), .ballCount = 8, .unlockedTracks = 5, .seed = 5});
    int races = 0, lavaLosses = 0;
    while (lavaLosses == 0 && races < 20) {
        const RaceFigures figures = race.Run();
        ASSERT_TRUE(figures.ended);
        lavaLosses += figures.lavaLosses;
        ++races;
    }
    EXPECT_GE(lavaLosses, 1) << "in " << races << " races";
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedCourseLava,
                         ::testing::Values("levels/Level1.json", "levels/Level2.json"));

INSTANTIATE_TEST_SUITE_P(
    Levels, ShippedCoursePlays,
    ::testing::Combine(::testing::Values("levels/Level1.json", "levels/Level2.json"),
                       ::testing::Values(Play{8, 1}, Play{8, 5}, Play{2, 1}, Play{2, 5})),
    [](const ::testing::TestParamInfo<ShippedCoursePlays::ParamType>& info) {
        const std::string file = std::get<0>(info.param);
        const Play play = std::get<1>(info.param);
        return file.substr(7, file.size() - 12) + "_" + std::to_string(play.balls) + "Balls_" +
               std::to_string(play.tracks) + "Tracks";
    });

TEST(ShippedCourse, TheSameSeedRacesTheSameWay) {
    auto once = [] {
        SaveFolder saves;
        CourseRace race(
            saves, {.file = "levels/Level2.json", .ballCount = 5, .unlockedTracks = 2, .seed = 9});
        return race.Run();
    };
    const RaceFigures first = once();
    const RaceFigures second = once();
    ASSERT_TRUE(first.ended);
    EXPECT_EQ(first.seconds, second.seconds);
    EXPECT_EQ(first.finishers, second.finishers);
    EXPECT_EQ(first.overtakes, second.overtakes);
    EXPECT_EQ(first.winnerSpawnPoint, second.winnerSpawnPoint);
}

}  // namespace
