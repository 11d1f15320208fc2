#pragma once

#include <cstdint>
#include <map>

#include "race/BallData.h"

// What a ball did over some races.
struct BallRecord {
    int32_t races = 0;
    // First over the line.
    int32_t wins = 0;
    // Among the first three over the line.
    int32_t topThree = 0;
    int32_t lavaLosses = 0;
    int32_t stuckKicks = 0;

    // Count by count, each stopping at the top of its range rather than wrapping.
    BallRecord& operator+=(const BallRecord& other);
};

// Counts what one race does to the record of each ball that runs it, from the race's events:
// a race for every ball released, a win for the first finisher, a top-three finish for each of
// the first three, a loss in lava, a stuck kick. Whatever reports on the balls counts with it,
// so the race report and the balls' careers count the same things the same way.
class RaceCounter {
public:
    // The blocker went: a fresh race of these balls.
    void Released(const BallDataList& balls);
    void Finished(int ballIndex);
    void LostInLava(int ballIndex);
    void Kicked(int ballIndex);

    // Released and not yet taken.
    [[nodiscard]] bool Counting() const { return counting_; }
    // The race's end: its records by ball index, handed over once. Empty when no race was
    // released since the last end.
    [[nodiscard]] std::map<int, BallRecord> Take();

private:
    [[nodiscard]] BallRecord* RecordOf(int ballIndex);

    std::map<int, BallRecord> race_;
    int finishers_ = 0;
    bool counting_ = false;
};
