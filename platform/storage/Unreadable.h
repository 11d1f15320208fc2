#pragma once

#include <string_view>

#include "platform/storage/Storage.h"

// A save whose text does not read back is never lost and never half-applied: the caller keeps
// its values in memory, the text is set aside under a name of its own before anything replaces
// it, and one log line says so. With the original gone, the next save writes a clean entry.
namespace storage {

// Copies the text to "<key>.unreadable", then removes `key`.
void SetAsideUnreadableEntry(const Storage& storage, std::string_view key, std::string_view text,
                             std::string_view problem);

// Renames the file to "<file>.unreadable" beside it.
void SetAsideUnreadableFile(const Storage& storage, std::string_view fileName,
                            std::string_view problem);

}  // namespace storage
