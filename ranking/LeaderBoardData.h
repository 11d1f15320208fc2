#pragma once

#include <cstdint>
#include <tuple>

#include "platform/storage/Fields.h"
#include "platform/storage/Storage.h"

// The player's rank on the level-end ranking board (1 is the best), shared by every board of
// every scene, so the rank reached in one scene is where the next scene's board starts.
class LeaderBoardData {
public:
    explicit LeaderBoardData(const storage::Storage& storage) : _storage(storage) {}

    int32_t playerOrder = 1500;

    // The climb counts the rank down through a float, which holds every whole number only up
    // to 2^24: a rank above that would be shown as one rank and climbed to another.
    static constexpr storage::Range<int32_t> kRanks{1, 1 << 24};

    static auto Fields() {
        return std::tuple{storage::Field{"playerOrder", &LeaderBoardData::playerOrder, kRanks}};
    }

private:
    friend class LeaderBoardSave;
    storage::Storage _storage;
};
