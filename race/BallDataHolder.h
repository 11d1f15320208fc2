#pragma once

#include <vector>

#include "platform/storage/Storage.h"
#include "race/BallData.h"

// The ball roster: every ball the game knows, in the order they join the game, and how many
// of them, from the first, take part in races ("BallCount" in the preference store).
class BallDataHolder {
public:
    static constexpr const char* kBallCountKey = "BallCount";

    explicit BallDataHolder(const storage::Storage& storage) : _storage(storage) {}

    // Authored; never changed at run time.
    std::vector<BallData> ballDataCollection;

    // A new list of fresh copies of the first BallCount records, in roster order.
    [[nodiscard]] SharedBallDataList GetBallSomeBallData() const;
    [[nodiscard]] bool CanIncreaseBallCount() const;
    void IncreaseBallCount();

private:
    [[nodiscard]] int GetBallCount() const;

    storage::Storage _storage;
};
