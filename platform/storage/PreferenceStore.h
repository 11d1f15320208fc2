#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class Log;
}

namespace storage {

// The key-value preference store: whole numbers and strings under string keys, kept in an
// SQLite database. Every set is one committed write, on the disk before the set returns, so
// neither a killed process nor a power cut loses anything it set (a set of the value the file
// already holds writes nothing); while changes are held (a frame of the game, see
// PreferenceFrameCommit), they are committed together, so the file goes from one whole state
// to the next and never shows half of them. A write that finds the disk full first gives it
// the room the write-ahead log holds.
//
// A value that does not read as the kind asked for (another kind, a whole number past 32 bits,
// a text longer than kMaxTextBytes) is set aside: one log line names the key, the value is
// kept as it is under "<key>.unreadable", the key is removed and the default is answered.
//
// A set that cannot be written (a full disk, another program holding the file) is kept in
// memory, where reads of its key see it, and written with the next set; a failure is logged
// once for each kind of failure. Reads therefore can write, and nothing is lost unsaid.
class PreferenceStore {
public:
    static constexpr const char* kFileName = "prefs.sqlite";

    // A file that SQLite calls no database, or that fails its integrity check, is moved aside
    // under a new name, with one log line; whatever of it still reads goes into the fresh
    // database. A store that cannot keep progress is left as it is (see StartUpProblem).
    PreferenceStore(const std::filesystem::path& file, engine::Log& log);
    // Makes one last try at writing what is kept in memory, and names in one log line what is
    // lost if that fails (unless Close has said so already).
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    [[nodiscard]] int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    // Setters and DeleteKey answer false when the change has not reached the file yet.
    bool SetInt(std::string_view key, int32_t value);
    [[nodiscard]] std::string GetString(std::string_view key,
                                        std::string_view defaultValue = "") const;
    bool SetString(std::string_view key, std::string_view value);
    [[nodiscard]] bool HasKey(std::string_view key) const;
    bool DeleteKey(std::string_view key);

    // From now on every change waits in memory, where reads see it, until CommitHeldChanges.
    // A held change answers whether the file took the last write, which it will be written
    // with; a value set aside as unreadable is held with the rest. Rows saved from a damaged
    // file are written at once all the same. A key is read from the file once while changes
    // are held, and later reads answer the same.
    void HoldChanges();
    // Writes every held change in one transaction, and commits each change at once again.
    // False when they have not reached the file: they are then kept in memory with the sets
    // that failed, and written with the next write.
    bool CommitHeldChanges();

    // Every key with its value as text, sorted by key, as a person reads them: a whole number
    // in digits, a text as it is, any other kind described. Nothing is set aside by listing.
    [[nodiscard]] std::vector<std::pair<std::string, std::string>> Entries() const;

    // Writes a copy of everything the store holds to a new database file at `file`, which must
    // not exist yet: a save kept aside before the saves are replaced. Changes not written yet
    // are written first. Answers what went wrong, in words fit for one line: changes are held
    // (a frame is in progress), the file cannot be read or written now, or the copy failed.
    [[nodiscard]] std::optional<std::string> CopyTo(const std::filesystem::path& file);

    // Why the store cannot keep this run's progress, as one line for the player, found when it
    // opened: another program (or another copy of the game) holds the file's write lock, the
    // player may not write it (or its write-ahead log), one of its files is not a regular
    // file, or it cannot be opened at all. A write transaction, begun and rolled back, proves
    // it. The store then leaves every file as it is, logs nothing and keeps everything in
    // memory; the one who opened it decides what to tell the player. A full disk is no such
    // problem: the game plays on, and writes once there is room.
    [[nodiscard]] const std::optional<std::string>& StartUpProblem() const;

    // Makes one last try at writing what is kept in memory: nullopt when the file holds every
    // change, else one line naming the changes that are lost. Said once: the store names
    // nothing of it when it goes.
    [[nodiscard]] std::optional<std::string> Close();

private:
    class State;
    std::unique_ptr<State> state_;
};

}  // namespace storage
