#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "app/RaceTally.h"
#include "race/RaceCounter.h"
#include "race/RaceEvents.h"

namespace engine {
class Engine;
}

// What a designer reads to see whether a course is fair: per ball, the races it ran, its wins
// (first finisher), its top-three finishes, its losses in lava and its stuck kicks; and the
// length of the races in game seconds, from the release of the balls to the race's end. It
// listens to the race as it happens, through the engine's race events, and counts each race
// once it has ended, with the same counter as the balls' careers: a run stopped halfway
// through a race leaves that race out.
class RaceReport final : public RaceEvents::Listener {
public:
    // Installs the race events on the engine when it has none. The engine outlives the report.
    explicit RaceReport(engine::Engine& engine);
    ~RaceReport() override;
    RaceReport(const RaceReport&) = delete;
    RaceReport& operator=(const RaceReport&) = delete;

    // The races that have ended so far. It names no player: the caller knows who played.
    [[nodiscard]] const RaceTally& Tally() const { return tally_; }

private:
    void BallsReleased(const BallDataList& balls) override;
    void BallFinished(int ballIndex) override;
    void BallLostInLava(int ballIndex) override;
    void BallKicked(int ballIndex) override;
    void RaceEnded() override;

    engine::Engine& engine_;
    RaceEvents& events_;
    RaceTally tally_;
    // The race under way: what each ball does in it, and each ball's name.
    RaceCounter race_;
    std::map<int, std::string> names_;
    int64_t releaseTick_ = 0;
};
