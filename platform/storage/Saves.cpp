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
    return std::make_unique<Saves>(std::move(*opened), log);
}

}  // namespace storage
