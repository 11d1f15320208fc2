#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/storage/Limits.h"
#include "platform/storage/Result.h"

namespace engine {
class Log;
}

namespace storage {

class FolderLock;

// The persistent data folder. Files are named by their name inside the folder; a failure is
// reported in one "[storage] " log line and answered with false or nullopt.
class DataFolder {
public:
    // Creates the folder when missing, checks that it takes files, locks it against a second
    // copy of the game for as long as this folder (or another opening of it in this process)
    // lives, and removes the unfinished writes a killed process left behind. Fails, naming the
    // folder, when it cannot be used or another copy of the game holds it.
    [[nodiscard]] static Result<DataFolder> Open(const std::filesystem::path& path,
                                                 engine::Log& log);

    // The folder's absolute path, without a trailing separator.
    [[nodiscard]] const std::string& PathText() const { return pathText_; }
    // The folder's path, the platform's separator, then the name.
    [[nodiscard]] std::string Join(std::string_view fileName) const;

    // A regular file of that name: a folder or a FIFO in its place is none.
    [[nodiscard]] bool Exists(std::string_view fileName) const;
    // Every file is opened without blocking, and only a regular file is read or replaced: a
    // FIFO, a device or a folder in a save's place is named in one log line and left alone.
    // nullopt, after one log line, when the file cannot be read or is longer than
    // kMaxTextBytes. A file that long is not read at all: it is renamed to "<file>.unreadable"
    // beside it, so the next save writes a fresh file and the long one is kept.
    [[nodiscard]] std::optional<std::string> ReadAllText(std::string_view fileName) const;
    // Readers see the old text or the new, never part of one: the text goes to a temporary
    // file beside the target, which is then renamed over it, and the folder is synced so that
    // the rename outlasts a power cut.
    bool WriteAllText(std::string_view fileName, std::string_view text);
    // Deleting a file that is not there is no error.
    bool Delete(std::string_view fileName);
    // Replaces `to` if it exists.
    bool Rename(std::string_view from, std::string_view to);

private:
    DataFolder(std::filesystem::path path, std::shared_ptr<const FolderLock> lock,
               engine::Log& log);
    void RemoveUnfinishedWrites();
    void SetAsideTooLong(std::string_view fileName, uint64_t size) const;
    // Makes the renames in the folder outlast a power cut; one log line when it cannot.
    void SyncFolder(std::string_view fileName) const;
    bool Fail(std::string_view what, std::string_view fileName, int error) const;
    bool NotAFile(std::string_view what, std::string_view fileName, mode_t mode) const;

    std::filesystem::path path_;
    std::string pathText_;
    std::shared_ptr<const FolderLock> lock_;
    engine::Log* log_;
    uint64_t writeCount_ = 0;
};

}  // namespace storage
