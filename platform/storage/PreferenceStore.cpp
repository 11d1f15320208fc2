#include "platform/storage/PreferenceStore.h"

#include <sqlite3.h>

#include <limits>
#include <optional>
#include <system_error>

#include "platform/core/Log.h"

namespace storage {

namespace {

namespace fs = std::filesystem;

struct CloseConnection {
    void operator()(sqlite3* connection) const { sqlite3_close_v2(connection); }
};
struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Connection = std::unique_ptr<sqlite3, CloseConnection>;
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// Leaves a statement ready for its next use however its last step ended.
class StepScope {
public:
    explicit StepScope(sqlite3_stmt* statement) : statement_(statement) {}
    ~StepScope() {
        sqlite3_reset(statement_);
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

void BindKey(sqlite3_stmt* statement, std::string_view key) { BindText(statement, 1, key); }

}  // namespace

// An upsert changes the row in place; INSERT OR REPLACE deletes and re-inserts it, which
// costs about three times as much per set.
constexpr const char* kSet =
    "INSERT INTO preferences (key, value) VALUES (?1, ?2) "
    "ON CONFLICT (key) DO UPDATE SET value = excluded.value";

class PreferenceStore::Database {
public:
    // Fails, with SQLite's reason, when the file is not a database this store can use.
    static std::unique_ptr<Database> Open(const std::string& path, std::string& problem) {
        auto database = std::make_unique<Database>();
        sqlite3* raw = nullptr;
        const int opened = sqlite3_open_v2(path.c_str(), &raw,
                                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        database->connection.reset(raw);
        if (opened != SQLITE_OK) {
            problem = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(opened);
            return nullptr;
        }
        sqlite3_busy_timeout(raw, 2000);
        // WAL with synchronous=NORMAL: a set costs microseconds and still survives a kill.
        const bool ready =
            database->Execute("PRAGMA journal_mode=WAL") &&
            database->Execute("PRAGMA synchronous=NORMAL") && database->PassesQuickCheck() &&
            database->Execute(
                "CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY NOT NULL, value)") &&
            database->Prepare(database->set, kSet) &&
            database->Prepare(
                database->getInt,
                "SELECT value FROM preferences WHERE key = ?1 AND typeof(value) = 'integer'") &&
            database->Prepare(
                database->getString,
                "SELECT value FROM preferences WHERE key = ?1 AND typeof(value) = 'text'") &&
            database->Prepare(database->has, "SELECT 1 FROM preferences WHERE key = ?1") &&
            database->Prepare(database->remove, "DELETE FROM preferences WHERE key = ?1");
        if (!ready) {
            problem = database->problem;
            return nullptr;
        }
        return database;
    }

    [[nodiscard]] const char* LastError() const { return sqlite3_errmsg(connection.get()); }

    // The column is declared without a type, so each value keeps the kind it was set as.
    Connection connection;
    Statement set, getInt, getString, has, remove;
    std::string problem;

private:
    bool Execute(const char* sql) {
        char* message = nullptr;
        if (sqlite3_exec(connection.get(), sql, nullptr, nullptr, &message) == SQLITE_OK)
            return true;
        problem = message ? message : LastError();
        sqlite3_free(message);
        return false;
    }

    bool Prepare(Statement& statement, const char* sql) {
        sqlite3_stmt* raw = nullptr;
        const int prepared =
            sqlite3_prepare_v3(connection.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        statement.reset(raw);
        if (prepared == SQLITE_OK) return true;
        problem = LastError();
        return false;
    }

    // A file with a good header can still hold broken pages; finding out now beats failing
    // on some later read in the middle of a race.
    bool PassesQuickCheck() {
        Statement check;
        if (!Prepare(check, "PRAGMA quick_check")) return false;
        if (sqlite3_step(check.get()) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
            if (text && std::string_view(text) == "ok") return true;
            problem = text ? text : "quick check failed";
            return false;
        }
        problem = LastError();
        return false;
    }
};

namespace {

// The first "<file>.corrupt-<n>" with nothing of that name yet, so no earlier one is lost.
fs::path FreeAsideName(const fs::path& file) {
    std::error_code ec;
    for (int n = 1;; ++n) {
        fs::path aside = file;
        aside += ".corrupt-" + std::to_string(n);
        if (!fs::exists(aside, ec)) return aside;
    }
}

// The write-ahead log and shared-memory files belong to the old file and go with it: left in
// place, SQLite would replay them into the fresh database.
bool MoveAside(const fs::path& file, const fs::path& aside) {
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) return false;
    for (const char* companion : {"-wal", "-shm"}) {
        fs::path from = file, to = aside;
        from += companion;
        to += companion;
        if (fs::exists(from, ec)) fs::rename(from, to, ec);
    }
    return true;
}

}  // namespace

PreferenceStore::PreferenceStore(const fs::path& file, engine::Log& log) : log_(log) {
    std::string problem;
    database_ = Database::Open(file.string(), problem);
    if (database_) return;

    std::error_code ec;
    if (fs::exists(file, ec)) {
        const fs::path aside = FreeAsideName(file);
        if (MoveAside(file, aside)) {
            log_.Write("[storage] " + file.string() + " is not a readable preference database (" +
                       problem + "); moved aside to " + aside.string() + ", starting on defaults");
            database_ = Database::Open(file.string(), problem);
            if (database_) return;
        }
    }
    // Nothing on disk will do: the game still runs, and only this run's settings are lost.
    log_.Write("[storage] cannot open " + file.string() + " (" + problem +
               "); preferences are kept in memory for this run");
    database_ = Database::Open(":memory:", problem);
}

PreferenceStore::~PreferenceStore() = default;

int32_t PreferenceStore::GetInt(std::string_view key, int32_t defaultValue) const {
    if (!database_) return defaultValue;
    sqlite3_stmt* statement = database_->getInt.get();
    StepScope scope(statement);
    BindKey(statement, key);
    if (sqlite3_step(statement) != SQLITE_ROW) return defaultValue;
    const sqlite3_int64 value = sqlite3_column_int64(statement, 0);
    // Only this store writes the file, and it writes 32-bit values; anything else is not ours.
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        return defaultValue;
    return static_cast<int32_t>(value);
}

bool PreferenceStore::SetInt(std::string_view key, int32_t value) {
    if (!database_) return false;
    sqlite3_stmt* statement = database_->set.get();
    StepScope scope(statement);
    BindKey(statement, key);
    sqlite3_bind_int64(statement, 2, value);
    if (sqlite3_step(statement) == SQLITE_DONE) return true;
    log_.Write("[storage] cannot set " + std::string(key) + ": " + database_->LastError());
    return false;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    if (!database_) return std::string(defaultValue);
    sqlite3_stmt* statement = database_->getString.get();
    StepScope scope(statement);
    BindKey(statement, key);
    if (sqlite3_step(statement) != SQLITE_ROW) return std::string(defaultValue);
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    const int size = sqlite3_column_bytes(statement, 0);
    return text ? std::string(text, static_cast<size_t>(size)) : std::string();
}

bool PreferenceStore::SetString(std::string_view key, std::string_view value) {
    if (!database_) return false;
    sqlite3_stmt* statement = database_->set.get();
    StepScope scope(statement);
    BindKey(statement, key);
    BindText(statement, 2, value);
    if (sqlite3_step(statement) == SQLITE_DONE) return true;
    log_.Write("[storage] cannot set " + std::string(key) + ": " + database_->LastError());
    return false;
}

bool PreferenceStore::HasKey(std::string_view key) const {
    if (!database_) return false;
    sqlite3_stmt* statement = database_->has.get();
    StepScope scope(statement);
    BindKey(statement, key);
    return sqlite3_step(statement) == SQLITE_ROW;
}

bool PreferenceStore::DeleteKey(std::string_view key) {
    if (!database_) return false;
    sqlite3_stmt* statement = database_->remove.get();
    StepScope scope(statement);
    BindKey(statement, key);
    if (sqlite3_step(statement) == SQLITE_DONE) return true;
    log_.Write("[storage] cannot delete " + std::string(key) + ": " + database_->LastError());
    return false;
}

}  // namespace storage
