#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/PlayerStanding.h"

// The numbers of a race report as they add up. Every count is whole, the fair share included
// (kept as races by the number of balls in them), so the tallies of parts of a run, played in
// other processes or on other machines, add up to exactly the tally of the whole.
struct RaceTally {
    struct Ball {
        std::string name;
        // The number of balls in a race, and how many of this ball's races had that many.
        std::map<int, int64_t> racesByField;
        int64_t wins = 0;
        int64_t topThree = 0;
        int64_t lavaLosses = 0;
        int64_t stuckKicks = 0;

        [[nodiscard]] int64_t Races() const;
        // The wins the ball would have if every ball of each of its races won as often: the
        // sum of one over the number of balls in each race it ran.
        [[nodiscard]] double FairWins() const;
    };

    // One player's run: the seed it played, its races, and where the player stood at its end
    // (unknown when the run ended outside a level scene).
    struct Player {
        uint64_t seed = 0;
        int64_t races = 0;
        std::optional<PlayerStanding> standing;
    };

    // By ball index.
    std::map<int, Ball> balls;
    int64_t races = 0;
    // Game time from the release of the balls to the race's end, over all races.
    int64_t racingTicks = 0;
    std::vector<Player> players;

    // In game seconds; 0 before the first race.
    [[nodiscard]] double AverageRaceSeconds() const;

    // Adds the other tally's counts and players to this one. Fails, naming the ball, when a ball
    // index has another name there (the two were played with different rosters), and leaves
    // this tally as it was.
    [[nodiscard]] std::optional<std::string> Add(const RaceTally& other);
};
