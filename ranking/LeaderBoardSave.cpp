/*
 * Stores the player's rank as JSON in a preference entry and reads it back over the existing
 * record, creating the entry from that record when it is empty.
 */
#include "ranking/LeaderBoardSave.h"

#include <string>

#include "platform/storage/Json.h"
#include "platform/storage/Unreadable.h"

void LeaderBoardSave::SaveData(const LeaderBoardData& gameData) {
    gameData._storage.preferences.SetString(kKey, storage::ToJson(gameData));
}

void LeaderBoardSave::LoadData(LeaderBoardData& gameData) {
    const storage::Storage& storage = gameData._storage;
    const std::string text = storage.preferences.GetString(kKey, "");
    if (text.empty()) {
        SaveData(gameData);
        return;
    }
    // Text that fails to read is set aside without a save. If only some members were unread, the
    // entry is rewritten only once KeepEntryWithUnreadMembers returns true.
    const auto unread = storage::FromJsonOverwrite(text, gameData);
    if (!unread) {
        storage::SetAsideUnreadableEntry(storage, kKey, text, unread.ErrorMessage());
    } else if (!unread->empty() &&
               storage::KeepEntryWithUnreadMembers(storage, kKey, text, *unread)) {
        SaveData(gameData);
    }
}

void LeaderBoardSave::DeleteData(const storage::Storage& storage) {
    storage.folder.Delete(kFileName);
    storage.log.Write(storage.folder.Join(kFileName) + " Deleted");
}
