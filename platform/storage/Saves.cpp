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
    // Playing on defaults beside a store that cannot keep the progress would lose the player's
    // session, or write over their progress the moment either side wrote; better not to start.
    if (const auto& problem = saves->preferences.StartUpProblem()) return Error{*problem};
    return saves;
}

}  // namespace storage
