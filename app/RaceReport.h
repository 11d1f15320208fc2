#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "app/PlayerStanding.h"
#include "race/RaceEvents.h"
#include "race/RaceTally.h"

namespace engine {
class Engine;
}

// What a designer reads to see whether a course is fair: per ball, the races it ran, its wins
// (first finisher), its top-three finishes, its losses in lava and its stuck kicks; and the
// average race length in game seconds, from the release of the balls to the race's end. It
// listens to the race as it happens, through the engine's race events, and counts each race
// once it has ended, with the same tally as the balls' careers.
class RaceReport final : public RaceEvents::Listener {
public:
    struct BallLine : BallRecord {
        std::string ballName;
        // The wins a ball would have if every ball of each of its races won as often: the sum
        // of one over the number of balls in each race it ran.
        double fairWins = 0.0;
    };

    // Installs the race events on the engine when it has none. The engine outlives the report.
    explicit RaceReport(engine::Engine& engine);
    ~RaceReport() override;
    RaceReport(const RaceReport&) = delete;
    RaceReport& operator=(const RaceReport&) = delete;

    // By ball index.
    [[nodiscard]] const std::map<int, BallLine>& Balls() const { return balls_; }
    // Races released and ended; a race still running counts nowhere yet.
    [[nodiscard]] int RacesEnded() const { return racesEnded_; }
    // 0 before the first race has ended.
    [[nodiscard]] double AverageRaceSeconds() const;

    // The printed report: a table of the balls, then the average race length, the money and
    // the rank (when the player's standing is known).
    [[nodiscard]] std::string Text(const std::optional<PlayerStanding>& standing) const;

private:
    void BallsReleased(const BallDataList& balls) override;
    void BallFinished(int ballIndex) override;
    void BallLostInLava(int ballIndex) override;
    void BallKicked(int ballIndex) override;
    void RaceEnded() override;

    engine::Engine& engine_;
    RaceEvents& events_;
    std::map<int, BallLine> balls_;
    RaceTally tally_;
    // The running race's balls, by index: name and fair share of a win.
    std::map<int, std::pair<std::string, double>> racing_;
    int64_t releaseTick_ = 0;
    int racesEnded_ = 0;
    int64_t racingTicks_ = 0;
};
