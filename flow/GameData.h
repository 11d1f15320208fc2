#pragma once

#include <tuple>

#include "platform/storage/Fields.h"
#include "platform/storage/Storage.h"

// A small record of game data kept in "GameData.txt" in the data folder by SaveManager.
// Nothing in the game reads its money: the money the player spends is the money holder's.
class GameData {
public:
    explicit GameData(const storage::Storage& storage) : _storage(storage) {}

    float money = 0.0f;

    static auto Fields() { return std::tuple{storage::Field{"money", &GameData::money}}; }

private:
    friend class SaveManager;
    storage::Storage _storage;
};
