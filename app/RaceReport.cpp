/*
 * Turns the engine's race events into totals for each ball. It is registered as a listener from
 * construction to destruction; a release starts the counter, the clock and the table of names, the
 * events in between feed the counter, and the race's end folds the outcome into the running tally
 * as a tally of one race.
 */
#include "app/RaceReport.h"

#include "platform/core/Engine.h"

RaceReport::RaceReport(engine::Engine& engine) : engine_(engine), events_(RaceEvents::Of(engine)) {
    events_.AddListener(*this);
}

RaceReport::~RaceReport() { events_.RemoveListener(*this); }

void RaceReport::BallsReleased(const BallDataList& balls) {
    race_.Released(balls);
    releaseTick_ = engine_.Time().Ticks();
    names_.clear();
    for (const std::shared_ptr<BallData>& ball : balls) names_[ball->ballIndex] = ball->ballName;
}

void RaceReport::BallFinished(int ballIndex) { race_.Finished(ballIndex); }

void RaceReport::BallLostInLava(int ballIndex) { race_.LostInLava(ballIndex); }

void RaceReport::BallKicked(int ballIndex) { race_.Kicked(ballIndex); }

void RaceReport::RaceEnded() {
    if (!race_.Counting()) return;
    const std::map<int, BallRecord> records = race_.Take();
    RaceTally race;
    race.races = 1;
    race.racingTicks = engine_.Time().Ticks() - releaseTick_;
    // The field is the number of balls with a record: in a race of 8, each ball's races are filed
    // under 8, which later gives a fair share of 1/8.
    const int field = static_cast<int>(records.size());
    for (const auto& [index, record] : records) {
        RaceTally::Ball& line = race.balls[index];
        line.name = names_[index];
        line.racesByField[field] = record.races;
        line.wins = record.wins;
        line.topThree = record.topThree;
        line.lavaLosses = record.lavaLosses;
        line.stuckKicks = record.stuckKicks;
    }
    // One game has one roster, so a ball's name never changes within it.
    if (const auto clash = tally_.Add(race)) engine_.GetLog().Write("[report] " + *clash);
}
