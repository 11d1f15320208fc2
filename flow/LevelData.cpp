#include "flow/LevelData.h"

#include <string>

#include "platform/core/Numbers.h"
#include "platform/storage/Json.h"
#include "platform/storage/Unreadable.h"

void LevelData::IncreaseCurrentLevel() {
    currentLevel = engine::SaturatingAdd(currentLevel, 1);
    currentLevelIndex = engine::SaturatingAdd(currentLevelIndex, 1);
    if (currentLevelIndex > levelCount) currentLevelIndex = loopStartLevel;
    Save();
}

void LevelData::Load() {
    const std::string text = _storage.preferences.GetString(kSaveKey, "");
    if (text.empty()) {
        Save();
        return;
    }
    // A new save object, so a member missing from the text reads as 0, not as the counter; a
    // member that does not read keeps the counter.
    const auto saved =
        storage::FromJson(text, LevelDataSaveObject(currentLevel, currentLevelIndex));
    if (!saved) {
        storage::SetAsideUnreadableEntry(_storage, kSaveKey, text, saved.ErrorMessage());
        return;
    }
    currentLevel = saved->record.currentLevel;
    currentLevelIndex = saved->record.currentLevelIndex;
    if (!saved->unreadMembers.empty() &&
        storage::KeepEntryWithUnreadMembers(_storage, kSaveKey, text, saved->unreadMembers)) {
        Save();
    }
}

void LevelData::Save() {
    _storage.preferences.SetString(
        kSaveKey, storage::ToJson(LevelDataSaveObject(currentLevel, currentLevelIndex)));
}
