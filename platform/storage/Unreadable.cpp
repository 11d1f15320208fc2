#include "platform/storage/Unreadable.h"

#include <string>

namespace storage {

void SetAsideUnreadableEntry(const Storage& storage, std::string_view key, std::string_view text,
                             std::string_view problem) {
    const std::string aside = std::string(key) + ".unreadable";
    const std::string head =
        "[storage] " + std::string(key) + " does not read back (" + std::string(problem) + "); ";
    if (!storage.preferences.SetString(aside, text)) {
        storage.log.Write(head + "it stays as it is");
        return;
    }
    storage.preferences.DeleteKey(key);
    storage.log.Write(head + "its text is kept under " + aside);
}

void SetAsideUnreadableFile(const Storage& storage, std::string_view fileName,
                            std::string_view problem) {
    const std::string aside = std::string(fileName) + ".unreadable";
    const std::string head = "[storage] " + storage.folder.Join(fileName) +
                             " does not read back (" + std::string(problem) + "); ";
    if (!storage.folder.Rename(fileName, aside)) {
        storage.log.Write(head + "it stays as it is");
        return;
    }
    storage.log.Write(head + "its text is kept in " + storage.folder.Join(aside));
}

}  // namespace storage
