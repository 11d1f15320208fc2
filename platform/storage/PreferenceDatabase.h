#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace storage {

// A value as the database file holds it. The store writes whole numbers and texts, but a
// damaged or hand-edited file can hold any kind SQLite has.
struct StoredValue {
    enum class Kind { Integer, Real, Text, Blob, Null };
    Kind kind = Kind::Null;
    int64_t integer = 0;
    double real = 0.0;
    // A text's or a blob's bytes. A read leaves them out when they are longer than
    // kMaxTextBytes; `size` still says how long they are.
    std::string bytes;
    size_t size = 0;

    [[nodiscard]] static StoredValue Integer(int64_t integer) {
        StoredValue value;
        value.kind = Kind::Integer;
        value.integer = integer;
        return value;
    }
    [[nodiscard]] static StoredValue Text(std::string_view text) {
        StoredValue value;
        value.kind = Kind::Text;
        value.bytes = std::string(text);
        value.size = text.size();
        return value;
    }
};

// What a key becomes at the next write: a value, no key at all, or the value another key holds
// now (a value set aside this way keeps its kind and never passes through memory).
struct Removed {};
struct MovedFrom {
    std::string key;
};
using Change = std::variant<StoredValue, Removed, MovedFrom>;
using Changes = std::map<std::string, Change, std::less<>>;

// What SQLite answered: its primary result code and its words.
struct SqlResult {
    int code = 0;
    std::string message;
    [[nodiscard]] bool Ok() const { return code == 0; }
};

// One connection to a preference database file with its prepared statements. It reports what
// SQLite answered and leaves every judgement about it to the store.
class PreferenceDatabase {
public:
    // Exclusive keeps the file to this connection and its index of the write-ahead log in
    // memory, so a full disk that leaves no room for the shared index still lets it read.
    enum class Locking { Shared, Exclusive };

    // Opens the file, checks every page and index, makes the table when missing and prepares
    // the statements. Fails with SQLite's answer; a failed integrity check is SQLITE_CORRUPT.
    // A file that opened but failed later is still handed back in `opened`, for Salvage.
    [[nodiscard]] static std::unique_ptr<PreferenceDatabase> Open(
        const std::string& path, Locking locking, int busyTimeoutMs, SqlResult& failure,
        std::unique_ptr<PreferenceDatabase>* opened = nullptr);
    ~PreferenceDatabase();
    PreferenceDatabase(const PreferenceDatabase&) = delete;
    PreferenceDatabase& operator=(const PreferenceDatabase&) = delete;

    void SetBusyTimeout(int milliseconds);
    // Begins a write transaction and rolls it back, which changes nothing: whether this
    // connection may write at all, and whether another program holds the file's write lock.
    [[nodiscard]] SqlResult ProveWritable();
    // Copies the write-ahead log into the file and empties it, giving its room on the disk back.
    [[nodiscard]] SqlResult Checkpoint();
    // The key's value, or nullopt when there is no such key.
    [[nodiscard]] SqlResult Read(std::string_view key, std::optional<StoredValue>& value);
    // Every change or none: more than one change is written in one transaction, moves first.
    [[nodiscard]] SqlResult Apply(const Changes& changes);
    // Every key of the table, in byte order.
    [[nodiscard]] SqlResult Keys(std::vector<std::string>& keys);
    // Writes a copy of the database, as its last commit left it, to a new file at `path`.
    [[nodiscard]] SqlResult CopyTo(const std::string& path);
    // Closing the connection leaves the file and its write-ahead log as they are, rather than
    // copying the log into a file that may be damaged.
    void LeaveFilesAsTheyAreOnClose();
    // Copies the write-ahead log into the file and ends it: the file alone then holds it all,
    // and can be renamed.
    [[nodiscard]] SqlResult EndWriteAheadLog();
    // Every row the table still gives, read in storage order without the key index (which may
    // be the damaged part), up to the first that does not read. A value longer than
    // kMaxTextBytes is left out.
    [[nodiscard]] std::vector<std::pair<std::string, StoredValue>> Salvage();

private:
    struct CloseConnection {
        void operator()(sqlite3* connection) const;
    };
    struct FinalizeStatement {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

    PreferenceDatabase() = default;
    [[nodiscard]] SqlResult Prepare();
    [[nodiscard]] SqlResult Execute(const char* sql);
    [[nodiscard]] SqlResult Compile(Statement& statement, const char* sql);
    [[nodiscard]] SqlResult CheckIntegrity();
    [[nodiscard]] SqlResult ApplyOne(const std::string& key, const Change& change);
    [[nodiscard]] SqlResult Failure() const;

    std::unique_ptr<sqlite3, CloseConnection> connection_;
    Statement set_, get_, remove_, rename_, begin_, commit_, rollback_;
};

}  // namespace storage
