#include "platform/storage/PreferenceDatabase.h"

#include <sqlite3.h>

#include "platform/storage/Limits.h"

namespace storage {

namespace {

// Leaves a statement ready for its next use however its last step ended.
class StepScope {
public:
    explicit StepScope(sqlite3_stmt* statement) : statement_(statement) {}
    // The code sqlite3_reset returns is dropped because it repeats the failure of the last step,
    // which the caller has already turned into its result. A statement left unreset after a row
    // would keep its read transaction open.
    ~StepScope() {
        sqlite3_reset(statement_);
        // A reset keeps the bindings. They are bound as SQLITE_STATIC, so they point at the
        // caller's bytes, and clearing them stops a reused statement from holding pointers to
        // memory that is gone.
        sqlite3_clear_bindings(statement_);
    }
    StepScope(const StepScope&) = delete;
    StepScope& operator=(const StepScope&) = delete;

private:
    sqlite3_stmt* statement_;
};

// An empty view may carry no pointer, which SQLite would take for NULL rather than "".
void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    sqlite3_bind_text(statement, index, text.empty() ? "" : text.data(),
                      static_cast<int>(text.size()), SQLITE_STATIC);
}

void BindValue(sqlite3_stmt* statement, int index, const StoredValue& value) {
    switch (value.kind) {
        case StoredValue::Kind::Integer:
            sqlite3_bind_int64(statement, index, value.integer);
            break;
        case StoredValue::Kind::Real:
            sqlite3_bind_double(statement, index, value.real);
            break;
        case StoredValue::Kind::Text:
            BindText(statement, index, value.bytes);
            break;
        case StoredValue::Kind::Blob:
            if (value.bytes.empty()) {
                // Keeps an empty blob a blob: SQLite binds a blob with a null pointer as NULL,
                // whatever its length.
                sqlite3_bind_zeroblob(statement, index, 0);
            } else {
                sqlite3_bind_blob(statement, index, value.bytes.data(),
                                  static_cast<int>(value.bytes.size()), SQLITE_STATIC);
            }
            break;
        case StoredValue::Kind::Null:
            sqlite3_bind_null(statement, index);
            break;
    }
}

// The column's value, a text's or blob's bytes only when they are within the limit.
StoredValue ColumnValue(sqlite3_stmt* statement, int column) {
    StoredValue value;
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER:
            value.kind = StoredValue::Kind::Integer;
            value.integer = sqlite3_column_int64(statement, column);
            return value;
        case SQLITE_FLOAT:
            value.kind = StoredValue::Kind::Real;
            value.real = sqlite3_column_double(statement, column);
            return value;
        case SQLITE_TEXT:
            value.kind = StoredValue::Kind::Text;
            break;
        case SQLITE_BLOB:
            value.kind = StoredValue::Kind::Blob;
            break;
        default:
            return value;
    }
    // The size first: asking a text or blob for it converts nothing.
    value.size = static_cast<size_t>(sqlite3_column_bytes(statement, column));
    // A value over the limit goes back with its true size and no bytes, which is how a caller
    // tells it from an empty one: 1048577 bytes give that size with empty bytes, while exactly
    // 1048576 are still read.
    if (value.size > kMaxTextBytes || value.size == 0) return value;
    const void* bytes = value.kind == StoredValue::Kind::Text
                            ? static_cast<const void*>(sqlite3_column_text(statement, column))
                            : sqlite3_column_blob(statement, column);
    if (bytes) value.bytes.assign(static_cast<const char*>(bytes), value.size);
    return value;
}

// An upsert changes the row in place; INSERT OR REPLACE deletes and re-inserts it, which
// costs about three times as much per set.
constexpr const char* kSet =
    "INSERT INTO preferences (key, value) VALUES (?1, ?2) "
    "ON CONFLICT (key) DO UPDATE SET value = excluded.value";

// SQLite's words fit for one log line: the integrity check names each problem on a line of
// its own.
std::string OneLine(std::string_view text) {
    std::string line;
    for (char c : text) {
        if (c == '\n' || c == '\r') {
            if (!line.empty() && line.back() != ' ') line += "; ";
        } else {
            line += c;
        }
    }
    while (!line.empty() && (line.back() == ' ' || line.back() == ';')) line.pop_back();
    return line;
}

}  // namespace

void PreferenceDatabase::CloseConnection::operator()(sqlite3* connection) const {
    // Unlike sqlite3_close, this does not refuse while a statement is still unfinalized; the
    // connection then goes when the last statement does.
    sqlite3_close_v2(connection);
}

void PreferenceDatabase::FinalizeStatement::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

PreferenceDatabase::~PreferenceDatabase() {
    // Statements go before the connection they belong to.
    set_.reset();
    get_.reset();
    remove_.reset();
    rename_.reset();
    begin_.reset();
    commit_.reset();
    rollback_.reset();
}

std::unique_ptr<PreferenceDatabase> PreferenceDatabase::Open(
    const std::string& path, Locking locking, int busyTimeoutMs, SqlResult& failure,
    std::unique_ptr<PreferenceDatabase>* opened) {
    failure = {};
    std::unique_ptr<PreferenceDatabase> database(new PreferenceDatabase);
    sqlite3* raw = nullptr;
    const int code =
        sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    database->connection_.reset(raw);
    if (code != SQLITE_OK) {
        failure = {code & 0xff, OneLine(raw ? sqlite3_errmsg(raw) : sqlite3_errstr(code))};
        return nullptr;
    }
    sqlite3_busy_timeout(raw, busyTimeoutMs);
    if (locking == Locking::Exclusive) failure = database->Execute("PRAGMA locking_mode=EXCLUSIVE");
    if (failure.Ok()) failure = database->Prepare();
    if (failure.Ok()) return database;
    if (opened) *opened = std::move(database);
    return nullptr;
}

SqlResult PreferenceDatabase::Prepare() {
    // WAL survives a kill as soon as a commit is written; synchronous=FULL also syncs the log
    // at each commit, so that a power cut undoes no commit the game saw made (at NORMAL it
    // would undo every commit since the log was last copied back). The value column has no
    // declared type, so each value keeps the kind it was set as.
    const std::pair<Statement*, const char*> statements[] = {
        {&set_, kSet},
        {&get_, "SELECT value FROM preferences WHERE key = ?1"},
        {&remove_, "DELETE FROM preferences WHERE key = ?1"},
        {&rename_, "UPDATE preferences SET key = ?2 WHERE key = ?1"},
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
    };
    SqlResult result = Execute("PRAGMA journal_mode=WAL");
    if (result.Ok()) result = Execute("PRAGMA synchronous=FULL");
    // A frame's commit adds a page or two to the write-ahead log. SQLite's own checkpoint, at a
    // thousand pages, would let the log take 4 MB of a nearly full disk before it is copied
    // back; a hundred keep it under half a megabyte. A log that grew past that (a long frame of
    // changes) shrinks back to it once it starts over; one cut shorter would grow again at every
    // commit, and each sync of a file that grew costs the file system twice as much.
    if (result.Ok()) result = Execute("PRAGMA wal_autocheckpoint=100");
    if (result.Ok()) result = Execute("PRAGMA journal_size_limit=524288");
    if (result.Ok()) result = CheckIntegrity();
    if (result.Ok()) {
        result = Execute(
            "CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY NOT NULL, value)");
    }
    for (const auto& [statement, sql] : statements) {
        if (result.Ok()) result = Compile(*statement, sql);
    }
    return result;
}

void PreferenceDatabase::SetBusyTimeout(int milliseconds) {
    // Replaces the timeout given to Open; zero or less makes a locked database fail at once.
    sqlite3_busy_timeout(connection_.get(), milliseconds);
}

SqlResult PreferenceDatabase::ProveWritable() {
    // A connection that SQLite opened read-only (a file the player may not write) takes the
    // transaction and only fails at its first write.
    if (sqlite3_db_readonly(connection_.get(), "main") == 1)
        return {SQLITE_READONLY, "attempt to write a readonly database"};
    SqlResult result = Execute("BEGIN IMMEDIATE");
    if (!sqlite3_get_autocommit(connection_.get())) {
        const SqlResult rolledBack = Execute("ROLLBACK");
        if (result.Ok()) result = rolledBack;
    }
    return result;
}

SqlResult PreferenceDatabase::Checkpoint() { return Execute("PRAGMA wal_checkpoint(TRUNCATE)"); }

void PreferenceDatabase::LeaveFilesAsTheyAreOnClose() {
    sqlite3_db_config(connection_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

SqlResult PreferenceDatabase::EndWriteAheadLog() { return Execute("PRAGMA journal_mode=DELETE"); }

SqlResult PreferenceDatabase::Read(std::string_view key, std::optional<StoredValue>& value) {
    sqlite3_stmt* statement = get_.get();
    StepScope scope(statement);
    BindText(statement, 1, key);
    const int code = sqlite3_step(statement);
    if (code == SQLITE_DONE) {
        // No row means success with an empty optional. On a failure `value` keeps what it held.
        value.reset();
        return {};
    }
    if (code != SQLITE_ROW) return Failure();
    // The bytes are copied out here, while the statement still stands on its row; the reset at the
    // end of the scope makes SQLite's pointers invalid.
    value = ColumnValue(statement, 0);
    return {};
}

SqlResult PreferenceDatabase::Apply(const Changes& changes) {
    // A lone set or removal is one statement, which SQLite already makes atomic, so it needs no
    // explicit transaction. A lone move takes a delete and an update, and must go through one.
    if (changes.size() == 1 && !std::holds_alternative<MovedFrom>(changes.begin()->second)) {
        return ApplyOne(changes.begin()->first, changes.begin()->second);
    }
    auto step = [&](sqlite3_stmt* statement) -> SqlResult {
        StepScope scope(statement);
        return sqlite3_step(statement) == SQLITE_DONE ? SqlResult{} : Failure();
    };
    // BEGIN IMMEDIATE takes the write lock now, so the wait for another writer happens here and
    // not halfway through the batch.
    SqlResult result = step(begin_.get());
    if (!result.Ok()) return result;
    // Moves read the rows as they stand, before any other change of this batch replaces them.
    for (const auto& [key, change] : changes) {
        if (result.Ok() && std::holds_alternative<MovedFrom>(change))
            result = ApplyOne(key, change);
    }
    for (const auto& [key, change] : changes) {
        if (result.Ok() && !std::holds_alternative<MovedFrom>(change)) {
            result = ApplyOne(key, change);
        }
    }
    if (result.Ok()) result = step(commit_.get());
    // Some failures end the transaction on their own; one left open must not hold the lock.
    if (!result.Ok() && !sqlite3_get_autocommit(connection_.get())) (void)step(rollback_.get());
    return result;
}

SqlResult PreferenceDatabase::ApplyOne(const std::string& key, const Change& change) {
    auto run = [&](sqlite3_stmt* statement, auto bind) -> SqlResult {
        StepScope scope(statement);
        bind(statement);
        return sqlite3_step(statement) == SQLITE_DONE ? SqlResult{} : Failure();
    };
    if (const auto* value = std::get_if<StoredValue>(&change)) {
        return run(set_.get(), [&](sqlite3_stmt* s) {
            BindText(s, 1, key);
            BindValue(s, 2, *value);
        });
    }
    // Runs for a removal and for a move alike. A move must clear its destination first, because
    // the key is the primary key and the rename would fail on a row already there. Deleting a key
    // that has no row still succeeds.
    SqlResult result = run(remove_.get(), [&](sqlite3_stmt* s) { BindText(s, 1, key); });
    if (const auto* moved = std::get_if<MovedFrom>(&change); moved && result.Ok()) {
        result = run(rename_.get(), [&](sqlite3_stmt* s) {
            BindText(s, 1, moved->key);
            BindText(s, 2, key);
        });
    }
    return result;
}

SqlResult PreferenceDatabase::Keys(std::vector<std::string>& keys) {
    Statement list;
    if (SqlResult compiled = Compile(list, "SELECT key FROM preferences ORDER BY key");
        !compiled.Ok()) {
        return compiled;
    }
    int code = SQLITE_ROW;
    while ((code = sqlite3_step(list.get())) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(list.get(), 0));
        // The length comes from SQLite, so a key with a zero byte inside is kept whole. Keys are
        // appended to what the vector holds, and those read before a failure stay in it.
        if (key) keys.emplace_back(key, static_cast<size_t>(sqlite3_column_bytes(list.get(), 0)));
    }
    return code == SQLITE_DONE ? SqlResult{} : Failure();
}

std::vector<std::pair<std::string, StoredValue>> PreferenceDatabase::Salvage() {
    std::vector<std::pair<std::string, StoredValue>> rows;
    Statement scan;
    // NOT INDEXED walks the table itself, so a damaged key index cannot hide rows. Such an index
    // may also have let a key in twice, and the rows then come oldest rowid first.
    if (!Compile(scan, "SELECT key, value FROM preferences NOT INDEXED ORDER BY rowid").Ok()) {
        return rows;
    }
    // An error ends the loop just as the last row does, so damage partway through still returns
    // the rows read before it.
    while (sqlite3_step(scan.get()) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(scan.get(), 0));
        if (!key) continue;
        StoredValue value = ColumnValue(scan.get(), 1);
        // ColumnValue left its bytes out, so keeping the row would pass it off as an empty value.
        if (value.size > kMaxTextBytes) continue;
        rows.emplace_back(
            std::string(key, static_cast<size_t>(sqlite3_column_bytes(scan.get(), 0))),
            std::move(value));
    }
    return rows;
}

// SQLite's own copy of a live database: it reads through this connection, so the write-ahead
// log's commits are in it and a lock held by this connection is no obstacle.
SqlResult PreferenceDatabase::CopyTo(const std::string& path) {
    Statement copy;
    if (SqlResult compiled = Compile(copy, "VACUUM INTO ?1"); !compiled.Ok()) return compiled;
    sqlite3_bind_text(copy.get(), 1, path.data(), static_cast<int>(path.size()), SQLITE_TRANSIENT);
    return sqlite3_step(copy.get()) == SQLITE_DONE ? SqlResult{} : Failure();
}

SqlResult PreferenceDatabase::Execute(const char* sql) {
    char* message = nullptr;
    const int code = sqlite3_exec(connection_.get(), sql, nullptr, nullptr, &message);
    if (code == SQLITE_OK) return {};
    SqlResult result{sqlite3_errcode(connection_.get()) & 0xff,
                     OneLine(message ? message : sqlite3_errstr(code))};
    sqlite3_free(message);
    return result;
}

SqlResult PreferenceDatabase::Compile(Statement& statement, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    const int code =
        sqlite3_prepare_v3(connection_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    statement.reset(raw);
    return code == SQLITE_OK ? SqlResult{} : Failure();
}

// A file with a good header can still hold broken pages, or an index that no longer matches
// its table (every lookup then misses, or finds another key's row). The full check compares
// each index with the table; the quick check does not.
SqlResult PreferenceDatabase::CheckIntegrity() {
    Statement check;
    if (SqlResult compiled = Compile(check, "PRAGMA integrity_check"); !compiled.Ok()) {
        return compiled;
    }
    if (sqlite3_step(check.get()) != SQLITE_ROW) return Failure();
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    if (text && std::string_view(text) == "ok") return {};
    return {SQLITE_CORRUPT, text ? OneLine(text) : "the integrity check failed"};
}

SqlResult PreferenceDatabase::Failure() const {
    return {sqlite3_errcode(connection_.get()) & 0xff, OneLine(sqlite3_errmsg(connection_.get()))};
}

}  // namespace storage
