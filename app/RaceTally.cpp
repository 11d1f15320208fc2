/*
 * Adds up race counts and works out averages from them. Only whole sums are stored, and averages
 * and fair shares are computed when asked for, so merging never combines rounded values.
 */
#include "app/RaceTally.h"

#include "platform/core/GameTime.h"

int64_t RaceTally::Ball::Races() const {
    int64_t races = 0;
    for (const auto& [field, count] : racesByField) races += count;
    return races;
}

// Summed in the order of the field sizes, so the same counts always give the same double,
// however the races were split between tallies.
double RaceTally::Ball::FairWins() const {
    // Three races of 4 balls and two of 8 give 3/4 + 2/8 = 1.0 fair win.
    double fair = 0.0;
    for (const auto& [field, count] : racesByField)
        fair += static_cast<double>(count) / static_cast<double>(field);
    return fair;
}

double RaceTally::AverageRaceSeconds() const {
    if (races == 0) return 0.0;
    return static_cast<double>(racingTicks) / static_cast<double>(engine::kTicksPerSecond) /
           static_cast<double>(races);
}

std::optional<std::string> RaceTally::Add(const RaceTally& other) {
    // The names of all balls are compared before anything is added, which is what lets a clash
    // return with this tally untouched.
    for (const auto& [index, ball] : other.balls) {
        const auto found = balls.find(index);
        if (found != balls.end() && found->second.name != ball.name) {
            return "ball " + std::to_string(index) + " is " + found->second.name + " in one and " +
                   ball.name + " in the other: they were played with different rosters";
        }
    }
    for (const auto& [index, ball] : other.balls) {
        Ball& mine = balls[index];
        mine.name = ball.name;
        // Merging {8: 3} with {8: 2, 6: 1} gives {6: 1, 8: 5}; a ball or field size not met before
        // starts from zero.
        for (const auto& [field, count] : ball.racesByField) mine.racesByField[field] += count;
        mine.wins += ball.wins;
        mine.topThree += ball.topThree;
        mine.lavaLosses += ball.lavaLosses;
        mine.stuckKicks += ball.stuckKicks;
    }
    races += other.races;
    racingTicks += other.racingTicks;
    players.insert(players.end(), other.players.begin(), other.players.end());
    return std::nullopt;
}
