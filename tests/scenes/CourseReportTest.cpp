/*
 * Runs many races for one set-up of course, ball count and unlocked tracks, pools their figures
 * and prints them. Measure builds a single scene, runs the races in it one after another and adds
 * each result to a Summary, which Print and PrintWins then format. The one expectation is that a
 * race ends, so a course that plays badly still passes and its numbers have to be read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "scenes/CourseRace.h"

// Figures for a designer tuning a shipped course: race lengths, overtakes, lava losses, stuck
// kicks and wins, measured over many races. They take minutes, so they only run when asked:
//   test_scenes --gtest_also_run_disabled_tests --gtest_filter='CourseReport.*'
// (a release build runs them several times faster).

namespace {

constexpr int kRaces = 40;
constexpr int kFairnessRaces = 200;

// The counts are sums over the races, which Print mostly turns into averages. `seconds` holds one
// value per race and leaves Measure sorted, so that the shortest, median and longest are found by
// position.
struct Summary {
    std::vector<double> seconds;
    int overtakes = 0, leaderChanges = 0, lava = 0, kicks = 0, kicksOnBench = 0;
    double longestSpell = 0.0;
    std::map<int, int> winsByBall, winsBySpawnPoint;
    std::map<std::string, int> lavaPlaces;
};

Summary Measure(const std::string& file, int balls, int tracks, int races, uint64_t seed) {
    SaveFolder saves;
    CourseRace race(saves,
                    {.file = file, .ballCount = balls, .unlockedTracks = tracks, .seed = seed});
    Summary summary;
    for (int i = 0; i < races; ++i) {
        const RaceFigures figures = race.Run();
        EXPECT_TRUE(figures.ended);
        summary.seconds.push_back(figures.seconds);
        summary.overtakes += figures.overtakes;
        summary.leaderChanges += figures.leaderChanges;
        summary.lava += figures.lavaLosses;
        summary.kicks += figures.stuckKicks;
        summary.kicksOnBench += figures.stuckOnBench;
        summary.longestSpell = std::max(summary.longestSpell, figures.longestStuckSpell);
        for (const std::string& place : figures.lavaPlaces) ++summary.lavaPlaces[place];
        // A race can end with no finisher. It then adds to neither table, so the wins may sum to
        // less than the number of races.
        if (!figures.finishers.empty()) {
            ++summary.winsByBall[figures.finishers.front()];
            ++summary.winsBySpawnPoint[figures.winnerSpawnPoint];
        }
    }
    std::sort(summary.seconds.begin(), summary.seconds.end());
    return summary;
}

void Print(const std::string& file, int balls, int tracks, const Summary& s) {
    // A double, so that the int sums divide without truncation: 60 overtakes in 40 races print as
    // 1.5. The list must hold at least one race, because front() and back() are read below.
    const double races = static_cast<double>(s.seconds.size());
    std::printf(
        "%s balls %d tracks %d: length min %.1f median %.1f max %.1f s; per race: overtakes %.1f, "
        "leader changes %.1f, lava %.2f, stuck kicks %.2f (on the bench %d, longest spell "
        "%.2f s)\n",
        file.c_str(), balls, tracks, s.seconds.front(), s.seconds[s.seconds.size() / 2],
        s.seconds.back(), s.overtakes / races, s.leaderChanges / races, s.lava / races,
        s.kicks / races, s.kicksOnBench, s.longestSpell);
    for (const auto& [place, count] : s.lavaPlaces)
        std::printf("  lava at %s: %d\n", place.c_str(), count);
}

// A key that won nothing is absent from the map, so it is missing from the line, not shown as 0.
void PrintWins(const char* title, const std::map<int, int>& wins) {
    std::printf("  %s:", title);
    for (const auto& [key, count] : wins) std::printf(" %d:%d", key, count);
    std::printf("\n");
}

TEST(CourseReport, DISABLED_LengthsOvertakesLavaAndStuckKicks) {
    for (const char* file : {"levels/Level1.json", "levels/Level2.json"}) {
        for (int balls : {2, 4, 8}) {
            for (int tracks : {1, 5}) {
                const Summary summary = Measure(file, balls, tracks, kRaces, 1);
                Print(file, balls, tracks, summary);
            }
        }
    }
}

// With 200 races an even split is 25 wins for each of 8 balls, or 100 for each of 2.
TEST(CourseReport, DISABLED_EveryBallWinsItsShare) {
    for (const char* file : {"levels/Level1.json", "levels/Level2.json"}) {
        for (int balls : {2, 4, 8}) {
            const Summary summary = Measure(file, balls, 5, kFairnessRaces, 1);
            Print(file, balls, 5, summary);
            PrintWins("wins by ball", summary.winsByBall);
            PrintWins("wins by spawn point", summary.winsBySpawnPoint);
        }
    }
}

}  // namespace
