#include "app/RaceReport.h"

#include "platform/core/Engine.h"

RaceReport::RaceReport(engine::Engine& engine) : engine_(engine), events_(RaceEvents::Of(engine)) {
    events_.AddListener(*this);
}

RaceReport::~RaceReport() { events_.RemoveListener(*this); }

void RaceReport::BallsReleased(const BallDataList& balls) {
    released_ = true;
    releaseTick_ = engine_.Time().Ticks();
    finishers_ = 0;
    const int field = static_cast<int>(balls.size());
    for (const std::shared_ptr<BallData>& ball : balls) {
        RaceTally::Ball& line = race_.balls[ball->ballIndex];
        line.name = ball->ballName;
        ++line.racesByField[field];
    }
}

void RaceReport::BallFinished(int ballIndex) {
    ++finishers_;
    RaceTally::Ball& line = race_.balls[ballIndex];
    if (finishers_ == 1) ++line.wins;
    if (finishers_ <= 3) ++line.topThree;
}

void RaceReport::BallLostInLava(int ballIndex) { ++race_.balls[ballIndex].lavaLosses; }

// A kick on the bench, before the release, counts for the race that follows.
void RaceReport::BallKicked(int ballIndex) { ++race_.balls[ballIndex].stuckKicks; }

void RaceReport::RaceEnded() {
    if (!released_) return;
    released_ = false;
    race_.races = 1;
    race_.racingTicks = engine_.Time().Ticks() - releaseTick_;
    // One game has one roster, so a ball's name never changes within it.
    if (const auto clash = tally_.Add(race_)) engine_.GetLog().Write("[report] " + *clash);
    race_ = RaceTally{};
}
