#pragma once

#include <cstdint>
#include <limits>
#include <tuple>

#include "platform/storage/Fields.h"
#include "platform/storage/Storage.h"

// The two level counters: the level number shown to the player, which only grows, and the
// number of the level scene to open, which runs up to levelCount and then loops back to
// loopStartLevel. Only the two counters are saved, under "LevelData".
class LevelData {
public:
    // The level number shown starts at 1 and only counts up, so a load refuses anything below.
    // The scene index takes any number: the level manager opens the loop start for an index
    // that names no scene.
    static constexpr storage::Range<int32_t> kShownLevels{1, std::numeric_limits<int32_t>::max()};

    struct LevelDataSaveObject {
        int32_t currentLevel = 0;
        int32_t currentLevelIndex = 0;

        LevelDataSaveObject() = default;
        LevelDataSaveObject(int32_t currentLevel, int32_t currentLevelIndex)
            : currentLevel(currentLevel), currentLevelIndex(currentLevelIndex) {}

        static auto Fields() {
            using R = LevelDataSaveObject;
            return std::tuple{storage::Field{"currentLevel", &R::currentLevel, kShownLevels},
                              storage::Field{"currentLevelIndex", &R::currentLevelIndex}};
        }
    };

    static constexpr const char* kSaveKey = "LevelData";

    explicit LevelData(const storage::Storage& storage) : _storage(storage) {}

    int32_t currentLevel = 1;
    int32_t currentLevelIndex = 1;
    int32_t levelCount = 1;
    int32_t loopStartLevel = 1;

    [[nodiscard]] int32_t CurrentLevel() const { return currentLevel; }
    [[nodiscard]] int32_t CurrentLevelIndex() const { return currentLevelIndex; }

    void IncreaseCurrentLevel();
    // A fresh installation has no entry yet and stores the authored counters at once.
    void Load();

private:
    void Save();

    storage::Storage _storage;
};
