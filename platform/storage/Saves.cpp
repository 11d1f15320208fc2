#include "platform/storage/Saves.h"

#include <utility>

namespace storage {

Saves::Saves(DataFolder openedFolder, engine::Log& log)
    : folder(std::move(openedFolder)),
      preferences(folder.Join(PreferenceStore::kFileName), log),
      storage{preferences, folder, log} {}

Result<std::unique_ptr<Saves>> Saves::Open(const std::filesystem::path& path, engine::Log& log) {
    Result<DataFolder> opened = DataFolder::Open(path, log);
    if (!opened) return Error{opened.ErrorMessage()};
    auto saves = std::make_unique<Saves>(std::move(*opened), log);
    // Playing on defaults beside a store that another program holds would lose the player's
    // progress the moment either side wrote; better not to start at all.
    if (saves->preferences.IsHeldElsewhere()) {
        return Error{"the preference database " + saves->folder.Join(PreferenceStore::kFileName) +
                     " is held by another copy of the game or another program; close it and "
                     "start the game again"};
    }
    return saves;
}

}  // namespace storage
