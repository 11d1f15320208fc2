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
    if (auto error = storage::FromJsonOverwrite(text, gameData)) {
        storage::SetAsideUnreadableEntry(storage, kKey, text, error->message);
    }
}

void LeaderBoardSave::DeleteData(const storage::Storage& storage) {
    storage.folder.Delete(kFileName);
    storage.log.Write(storage.folder.Join(kFileName) + " Deleted");
}
