#pragma once

#include <string_view>

#include "platform/storage/Fields.h"
#include "platform/storage/Storage.h"

// A save whose text does not read back is never lost: the caller keeps its values in memory
// (all of them, or those of the members that did not read), the text is copied aside under a
// name of its own before anything replaces it, and one log line says what was wrong.
namespace storage {

// A text that is no record at all. Copies the text to "<key>.unreadable", then removes `key`;
// with the original gone, the next save writes a clean entry.
void SetAsideUnreadableEntry(const Storage& storage, std::string_view key, std::string_view text,
                             std::string_view problem);

// Renames the file to "<file>.unreadable" beside it.
void SetAsideUnreadableFile(const Storage& storage, std::string_view fileName,
                            std::string_view problem);

// A save that read but for some members, which kept their values: the text is copied to
// "<key>.unreadable" (or "<file>.unreadable" beside the file) and each member named in one log
// line. The original stays; true when the copy was made, so that the caller may write the save
// again from the values now in play and the next load reads it clean.
[[nodiscard]] bool KeepEntryWithUnreadMembers(const Storage& storage, std::string_view key,
                                              std::string_view text, const UnreadMembers& unread);
[[nodiscard]] bool KeepFileWithUnreadMembers(const Storage& storage, std::string_view fileName,
                                             std::string_view text, const UnreadMembers& unread);

}  // namespace storage
