#include "flow/SaveManager.h"

#include <optional>
#include <string>

#include "platform/storage/Json.h"
#include "platform/storage/Unreadable.h"

void SaveManager::SaveData(const GameData& gameData) {
    gameData._storage.folder.WriteAllText(kFileName, storage::ToJson(gameData));
}

void SaveManager::LoadData(GameData& gameData) {
    const storage::Storage& storage = gameData._storage;
    if (!storage.folder.Exists(kFileName)) {
        SaveData(gameData);
        return;
    }
    // A file that exists but cannot be read has been reported by the folder; the asset keeps
    // its values and the file is left for the player to look at.
    const std::optional<std::string> text = storage.folder.ReadAllText(kFileName);
    if (!text) return;
    const auto unread = storage::FromJsonOverwrite(*text, gameData);
    if (!unread) {
        storage::SetAsideUnreadableFile(storage, kFileName, unread.ErrorMessage());
    } else if (!unread->empty() &&
               storage::KeepFileWithUnreadMembers(storage, kFileName, *text, *unread)) {
        SaveData(gameData);
    }
}

void SaveManager::DeleteData(const storage::Storage& storage) {
    storage.folder.Delete(kFileName);
    storage.log.Write(storage.folder.Join(kFileName) + " Deleted");
}
