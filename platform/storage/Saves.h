#pragma once

#include <filesystem>
#include <memory>

#include "platform/storage/DataFolder.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/Result.h"
#include "platform/storage/Storage.h"

namespace engine {
class Log;
}

namespace storage {

// One game's saves: its data folder, the preference store inside it, and the bundle that the
// data assets take. It stays where it was made, since the bundle refers to its own parts.
struct Saves {
    Saves(DataFolder openedFolder, engine::Log& log);
    Saves(const Saves&) = delete;
    Saves& operator=(const Saves&) = delete;

    // Opens the folder (making it when missing and locking it for this run), then the store
    // in it. Fails, with one line fit for the player, when the folder cannot be used, when
    // another copy of the game has it, or when the store cannot keep the progress (see
    // PreferenceStore::StartUpProblem).
    [[nodiscard]] static Result<std::unique_ptr<Saves>> Open(const std::filesystem::path& path,
                                                             engine::Log& log);

    DataFolder folder;
    PreferenceStore preferences;
    Storage storage;
};

}  // namespace storage
