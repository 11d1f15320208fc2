#include "race/RaceCounter.h"

#include <utility>

#include "platform/core/Numbers.h"

BallRecord& BallRecord::operator+=(const BallRecord& other) {
    races = engine::SaturatingAdd(races, other.races);
    wins = engine::SaturatingAdd(wins, other.wins);
    topThree = engine::SaturatingAdd(topThree, other.topThree);
    lavaLosses = engine::SaturatingAdd(lavaLosses, other.lavaLosses);
    stuckKicks = engine::SaturatingAdd(stuckKicks, other.stuckKicks);
    return *this;
}

void RaceCounter::Released(const BallDataList& balls) {
    race_.clear();
    finishers_ = 0;
    counting_ = true;
    // A ball listed twice still ran one race.
    for (const std::shared_ptr<BallData>& ball : balls) race_[ball->ballIndex].races = 1;
}

void RaceCounter::Finished(int ballIndex) {
    BallRecord* record = RecordOf(ballIndex);
    if (!record) return;
    ++finishers_;
    if (finishers_ == 1) ++record->wins;
    if (finishers_ <= 3) ++record->topThree;
}

void RaceCounter::LostInLava(int ballIndex) {
    if (BallRecord* record = RecordOf(ballIndex)) ++record->lavaLosses;
}

void RaceCounter::Kicked(int ballIndex) {
    if (BallRecord* record = RecordOf(ballIndex)) ++record->stuckKicks;
}

std::map<int, BallRecord> RaceCounter::Take() {
    counting_ = false;
    finishers_ = 0;
    return std::exchange(race_, {});
}

// Only the balls of the race running count: a stuck kick on the bench before the release, or
// a report after the end, belongs to no race.
BallRecord* RaceCounter::RecordOf(int ballIndex) {
    if (!counting_) return nullptr;
    const auto found = race_.find(ballIndex);
    return found == race_.end() ? nullptr : &found->second;
}
