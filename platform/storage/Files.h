#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

// Small file-system matters the storage layer shares.
namespace storage {

// Every file being written under a name of its own starts with this, then the number of the
// process that writes it: start-up tells a dead run's leftovers from the saves by it.
inline constexpr std::string_view kUnfinishedPrefix = ".partial-";

// ".partial-<this process>-<what>".
[[nodiscard]] std::string UnfinishedName(std::string_view what);

// What a path is, for a line that says why the game will not use it: "a folder", "a FIFO".
[[nodiscard]] std::string KindOf(mode_t mode);

// Writes all of `text` to `fd`, going on after a signal or a short write. False, with errno
// set, when the file takes no more.
[[nodiscard]] bool WriteFully(int fd, std::string_view text);

// Reads `fd` to its end onto `text`, going on after a signal or a short read, and stops as
// soon as `text` would pass `maxBytes` (a file that grows while it is read is held to the
// limit too). Failed leaves errno set. `bytesRead` counts the bytes read, those past the limit
// among them.
enum class ReadOutcome { Whole, TooLong, Failed };
struct ReadResult {
    ReadOutcome outcome = ReadOutcome::Whole;
    size_t bytesRead = 0;
};
[[nodiscard]] ReadResult ReadFully(int fd, size_t maxBytes, std::string& text);

// Makes the renames in a folder outlast a power cut: a rename lives in the folder, not in the
// file, and until the folder reaches the disk a power cut can bring back the old name. The
// error number when it cannot, else 0.
[[nodiscard]] int SyncFolder(const std::filesystem::path& folder);

}  // namespace storage
