/*
 * Preserves save text that did not fully read back, from the preference store or the data folder,
 * under the original name plus ".unreadable", so "scores" becomes "scores.unreadable". The
 * SetAside functions take the original away once its text has its new place; the Keep functions
 * leave it there and tell the caller whether a copy was made. Both report through the bundle's
 * log, in words that depend on whether the copy or rename succeeded.
 */
#include "platform/storage/Unreadable.h"

#include <string>

namespace storage {

namespace {

// `whereKept` arrives as finished wording, picked by the caller from the outcome of its copy. An
// empty list logs nothing.
void NameUnreadMembers(const Storage& storage, const std::string& what, const UnreadMembers& unread,
                       const std::string& whereKept) {
    for (const MemberProblem& member : unread) {
        storage.log.Write("[storage] " + what + ": member " + member.member + ": " +
                          member.problem + "; it keeps its value (" + whereKept + ")");
    }
}

}  // namespace

void SetAsideUnreadableEntry(const Storage& storage, std::string_view key, std::string_view text,
                             std::string_view problem) {
    const std::string aside = std::string(key) + ".unreadable";
    const std::string head =
        "[storage] " + std::string(key) + " does not read back (" + std::string(problem) + "); ";
    // The copy has to be reported as written before the key is deleted; otherwise a failed write
    // could leave the file with neither.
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
    // The rename moves the text itself, so there is no original left to delete afterwards.
    if (!storage.folder.Rename(fileName, aside)) {
        storage.log.Write(head + "it stays as it is");
        return;
    }
    storage.log.Write(head + "its text is kept in " + storage.folder.Join(aside));
}

bool KeepEntryWithUnreadMembers(const Storage& storage, std::string_view key, std::string_view text,
                                const UnreadMembers& unread) {
    const std::string aside = std::string(key) + ".unreadable";
    // A failed copy does not stop the member lines: it only changes their wording and the answer.
    const bool kept = storage.preferences.SetString(aside, text);
    NameUnreadMembers(storage, std::string(key), unread,
                      kept ? "the text is kept under " + aside : "the text stays as it is");
    return kept;
}

bool KeepFileWithUnreadMembers(const Storage& storage, std::string_view fileName,
                               std::string_view text, const UnreadMembers& unread) {
    const std::string aside = std::string(fileName) + ".unreadable";
    const bool kept = storage.folder.WriteAllText(aside, text);
    NameUnreadMembers(
        storage, storage.folder.Join(fileName), unread,
        kept ? "the text is kept in " + storage.folder.Join(aside) : "the file stays as it is");
    return kept;
}

}  // namespace storage
