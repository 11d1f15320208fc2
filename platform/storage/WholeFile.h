#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/storage/Result.h"

namespace storage {

// Files the player names outside the data folder (a report, a chart, an exported save, the live
// standings): written whole to a temporary file beside the target, then renamed over it, so
// that a reader, even one polling the file while it changes, sees the old text or the new and
// never part of one. Durable writes also reach the disk before the rename, and the rename
// before the call returns; a file rewritten many times a second for a reader on the same
// machine need not be. Answers the problem, in words fit for one line, or nothing.
enum class Durability { Durable, ForReaders };
[[nodiscard]] std::optional<std::string> WriteWholeFile(const std::filesystem::path& path,
                                                        std::string_view text,
                                                        Durability durability);

// The whole text of a file no longer than `maxBytes`, or the problem in words fit for one line.
[[nodiscard]] Result<std::string> ReadWholeFile(const std::filesystem::path& path, size_t maxBytes);

}  // namespace storage
