#include "platform/storage/PreferenceStore.h"

#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/Log.h"
#include "platform/storage/Files.h"
#include "platform/storage/Limits.h"
#include "platform/storage/PreferenceDatabase.h"

namespace storage {

namespace {

namespace fs = std::filesystem;

// Before the first frame a wait costs nothing, and a program that holds the file for a moment
// (a backup, say) should not keep the game from starting.
constexpr int kStartUpBusyMs = 1000;
// A set happens between two frames: it gives up long before it could stall one, and what it
// could not write waits in memory for the next set.
constexpr int kFrameBusyMs = 5;
// At the end nothing waits on the store any more.
constexpr int kLastWriteBusyMs = 500;

enum class Trouble { Damaged, Held, Other };

Trouble TroubleOf(int code) {
    switch (code) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return Trouble::Damaged;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return Trouble::Held;
        default:
            return Trouble::Other;
    }
}

// How a refusal at start-up ends.
constexpr const char* kNotStarting = "; the game does not start on saves it cannot keep";

std::string UserName(uid_t uid) {
    if (const passwd* user = ::getpwuid(uid)) return user->pw_name;
    return "user " + std::to_string(uid);
}

std::string Words(const SqlResult& result) {
    if (TroubleOf(result.code) == Trouble::Held)
        return result.message + ", another program holds it";
    return result.message;
}

// The first "<file>.corrupt-<n>" with nothing of that name yet, so no earlier one is lost.
fs::path FreeAsideName(const fs::path& file) {
    std::error_code ec;
    for (int n = 1;; ++n) {
        fs::path aside = file;
        aside += ".corrupt-" + std::to_string(n);
        if (!fs::exists(aside, ec)) return aside;
    }
}

// The write-ahead log and shared-memory files belong to the damaged file and go with it: left
// in place, SQLite would replay them into the new one. They go first, so that a run stopped
// half way finds the damaged file still in place and moves the rest beside the same name.
std::error_code MoveAside(const fs::path& file, const fs::path& aside) {
    std::error_code ec;
    for (const char* companion : {"-wal", "-shm"}) {
        fs::path from = file, to = aside;
        from += companion;
        to += companion;
        if (fs::exists(from, ec)) fs::rename(from, to, ec);
        if (ec) return ec;
    }
    if (fs::exists(file, ec)) fs::rename(file, aside, ec);
    return ec;
}

// The rows saved from a damaged file, whole, waiting to take its place.
fs::path RecoveredName(const fs::path& file) {
    fs::path recovered = file;
    recovered += ".recovered";
    return recovered;
}

std::string Describe(const StoredValue& value) {
    switch (value.kind) {
        case StoredValue::Kind::Integer:
            return "the whole number " + std::to_string(value.integer);
        case StoredValue::Kind::Real:
            return "a fractional number";
        case StoredValue::Kind::Text:
            return "a text";
        case StoredValue::Kind::Blob:
            return "a blob of " + std::to_string(value.size) + " bytes";
        case StoredValue::Kind::Null:
            break;
    }
    return "no value (NULL)";
}

// Why a value does not read as `wanted`, for the log line that names its key.
std::string Complaint(const StoredValue& value, std::string_view wanted) {
    if (value.kind == StoredValue::Kind::Text && value.size > kMaxTextBytes) {
        return "holds a text of " + std::to_string(value.size) + " bytes, more than the " +
               std::to_string(kMaxTextBytes) + " a saved text may have";
    }
    return "holds " + Describe(value) + " where " + std::string(wanted) + " belongs";
}

}  // namespace

class PreferenceStore::State {
public:
    State(const fs::path& file, engine::Log& log);
    ~State();

    std::optional<StoredValue> Lookup(std::string_view key);
    // The keys of the file and of what is kept in memory, sorted.
    std::vector<std::string> Keys();
    bool Change(std::string_view key, storage::Change change);
    void SetAsideUnreadable(std::string_view key, const StoredValue& value, const char* wanted);
    void Hold() { holding_ = true; }
    bool CommitHeld();
    std::optional<std::string> CopyTo(const fs::path& file);
    std::optional<std::string> Close();
    [[nodiscard]] const std::optional<std::string>& StartUpProblem() const {
        return startUpProblem_;
    }

private:
    // File: the database is open. WaitingForFile: the file was empty or missing and could not
    // be made yet (a full disk); nothing in it can be lost, so each write tries again.
    // MemoryOnly: the file could not be read or used; it is left as it is for this run.
    enum class Mode { File, WaitingForFile, MemoryOnly };

    void OpenAtStartUp();
    // Why the files of the store cannot be used, found before SQLite opens them.
    [[nodiscard]] std::optional<std::string> UnusableFiles() const;
    // Keeps the file as it is and tells the one who opened the store why.
    void Refuse(std::string problem);
    // A problem that leaves the store in memory: at start-up the store refuses, later it
    // writes one log line.
    void GiveUpOnFile(const std::string& line, const std::string& refusal);
    // Opens the file for use, falling back to a connection of its own when it cannot be shared.
    std::unique_ptr<PreferenceDatabase> OpenFile(SqlResult& failure,
                                                 std::unique_ptr<PreferenceDatabase>* opened,
                                                 bool& alone);
    bool TryOpenAgain(std::string_view key);
    // Sets the damaged file aside and starts a fresh one holding every row that still reads.
    void Recover(const std::string& problem);
    // Writes the rows into a new file under a name of its own, then names it RecoveredName:
    // SQLite's words when that fails.
    [[nodiscard]] std::optional<std::string> SaveRecovered(
        const std::vector<std::pair<std::string, StoredValue>>& rows);
    // The damaged file, if still there, goes aside, and the recovered file takes its place.
    [[nodiscard]] std::error_code PutRecoveredInPlace(const fs::path& aside);
    // A run that was stopped after it had saved what a damaged file held, and before that took
    // the damaged file's place, has its recovery finished.
    void FinishRecovery();
    // The newest change of the key that the file does not hold yet: held, else pending.
    [[nodiscard]] const storage::Change* InMemory(std::string_view key) const;
    // The held changes join the pending ones, newer than them, and holding ends.
    void ReleaseHeld();
    // Writes every pending change, or none; `key` is the one a failure is logged under.
    bool Flush(std::string_view key);
    [[nodiscard]] std::string FirstPendingKey() const {
        return pending_.empty() ? std::string() : pending_.begin()->first;
    }
    void ReportOnce(bool writing, std::string_view key, const SqlResult& result);
    // Whether the change would leave the file as it is, as far as the store knows the file.
    [[nodiscard]] bool IsInFile(const std::string& key, const storage::Change& change) const;
    void RememberInFile(const std::string& key, const StoredValue& value);

    fs::path file_;
    std::string fileText_;
    engine::Log& log_;
    std::unique_ptr<PreferenceDatabase> database_;
    Mode mode_ = Mode::File;
    bool startingUp_ = true;
    std::optional<std::string> startUpProblem_;
    // What the file does not hold yet, newest change of each key: changes that could not be
    // written, and rows saved from a damaged file.
    Changes pending_;
    // Changes made while holding, newer than the pending ones, written together at the commit.
    // Kept apart so that rows saved from a damaged file are written at once, held or not.
    Changes held_;
    bool holding_ = false;
    // The last key changed while holding, which names a failed commit in the log.
    std::string heldKey_;
    // What reads took from the file while holding: a frame reads each key from the file once
    // (the money holder asks for the ball count once per ball it is paid for).
    std::map<std::string, std::optional<StoredValue>, std::less<>> fileReads_;
    // What the file holds, as far as this store has read or written it: a change to the value
    // the file already holds is not written again (the ranking climb saves the same rank frame
    // after frame while its count rests between two whole ranks).
    std::map<std::string, StoredValue, std::less<>> inFile_;
    // The kinds of read and write failure already logged since the file last took a write.
    std::set<std::pair<bool, int>> reported_;
    bool writesFailed_ = false;
};

PreferenceStore::State::State(const fs::path& file, engine::Log& log)
    : file_(file), fileText_(file.string()), log_(log) {
    OpenAtStartUp();
    startingUp_ = false;
}

void PreferenceStore::State::OpenAtStartUp() {
    FinishRecovery();
    if (startUpProblem_) return;
    if (std::optional<std::string> problem = UnusableFiles()) {
        Refuse(std::move(*problem));
        return;
    }
    // A folder or a FIFO where the file belongs holds no saves: it goes aside like a damaged
    // file, and SQLite never waits on it.
    if (struct stat status{}; ::stat(fileText_.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
        Recover("it is " + KindOf(status.st_mode));
        return;
    }
    std::error_code ec;
    const bool hadContent = fs::file_size(file_, ec) > 0 && !ec;

    SqlResult failure;
    std::unique_ptr<PreferenceDatabase> opened;
    bool alone = false;
    database_ = OpenFile(failure, &opened, alone);
    if (database_) {
        // The start-up read works on a file that another program holds for writing, or that
        // this player may only read; only a write shows it, and a whole session played on a
        // store that takes no writes is lost.
        // Another program's moment with the file should not keep the game from starting.
        database_->SetBusyTimeout(kStartUpBusyMs);
        const SqlResult writable = database_->ProveWritable();
        database_->SetBusyTimeout(kFrameBusyMs);
        if (writable.Ok()) {
            if (alone) {
                log_.Write("[storage] " + fileText_ + " cannot be shared (" + failure.message +
                           "), perhaps for a full disk; the game goes on with what it holds, and "
                           "changes that cannot be written are kept in memory and tried again");
                // The line above has said it: the full disk's failures would only repeat it.
                for (int code : {SQLITE_FULL, SQLITE_IOERR}) reported_.insert({true, code});
            }
            return;
        }
        failure = writable;
        opened = std::move(database_);
    }
    switch (TroubleOf(failure.code)) {
        case Trouble::Damaged:
            database_ = std::move(opened);
            Recover(failure.message);
            if (mode_ == Mode::File) Flush(FirstPendingKey());
            return;
        case Trouble::Held:
            Refuse("the preference database " + fileText_ +
                   " is held by another copy of the game or another program; close it and "
                   "start the game again");
            return;
        case Trouble::Other:
            break;
    }
    // A fresh installation on a full disk loses nothing by waiting for room.
    if (!hadContent && (failure.code == SQLITE_FULL || failure.code == SQLITE_IOERR)) {
        mode_ = Mode::WaitingForFile;
        log_.Write("[storage] cannot make " + fileText_ + " (" + failure.message +
                   "); preferences are kept in memory, and making it is tried again at each set");
        for (int code : {SQLITE_FULL, SQLITE_IOERR, failure.code}) reported_.insert({true, code});
        return;
    }
    Refuse("the preference database " + fileText_ + " cannot be " +
           (failure.code == SQLITE_READONLY ? "written" : "opened") + " (" + failure.message + ")" +
           kNotStarting);
}

std::optional<std::string> PreferenceStore::State::UnusableFiles() const {
    // SQLite takes paths up to a length of its own, far shorter than the system's, and names
    // its journal by adding to the path.
    constexpr size_t kLongestSuffix = std::string_view("-journal").size();
    const sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    if (vfs && fileText_.size() + kLongestSuffix > static_cast<size_t>(vfs->mxPathname)) {
        return "the preference database " + fileText_ + " cannot be opened: its path is " +
               std::to_string(fileText_.size()) + " bytes long, and SQLite takes at most " +
               std::to_string(vfs->mxPathname - kLongestSuffix) + "; choose a shorter data folder";
    }
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const std::string path = fileText_ + suffix;
        struct stat status {};
        if (::stat(path.c_str(), &status) != 0) continue;
        // The file itself is no file at all: moved aside as damaged, below.
        if (*suffix == '\0' && !S_ISREG(status.st_mode)) continue;
        // SQLite would open a FIFO and wait at its first read for ever.
        if (!S_ISREG(status.st_mode))
            return "the preference database " + path + " is " + KindOf(status.st_mode) +
                   ", not a regular file" + kNotStarting;
        // SQLite opens a file it may not write for reading, and fails only at the first write;
        // a run as root leaves files behind that the player cannot write.
        if (::access(path.c_str(), R_OK | W_OK) != 0) {
            std::string cause = std::strerror(errno);
            if (status.st_uid != ::geteuid()) cause += ", it belongs to " + UserName(status.st_uid);
            return "the preference database " + path + " cannot be written (" + cause + ")" +
                   kNotStarting;
        }
    }
    return std::nullopt;
}

void PreferenceStore::State::Refuse(std::string problem) {
    database_.reset();
    mode_ = Mode::MemoryOnly;
    startUpProblem_ = std::move(problem);
}

std::unique_ptr<PreferenceDatabase> PreferenceStore::State::OpenFile(
    SqlResult& failure, std::unique_ptr<PreferenceDatabase>* opened, bool& alone) {
    alone = false;
    auto database = PreferenceDatabase::Open(fileText_, PreferenceDatabase::Locking::Shared,
                                             kStartUpBusyMs, failure, opened);
    if (!database && TroubleOf(failure.code) == Trouble::Other) {
        if (opened) opened->reset();
        SqlResult second;
        database = PreferenceDatabase::Open(fileText_, PreferenceDatabase::Locking::Exclusive,
                                            kStartUpBusyMs, second, opened);
        if (database) {
            alone = true;
        } else if (TroubleOf(second.code) != Trouble::Other) {
            failure = second;
        }
    }
    if (database) database->SetBusyTimeout(kFrameBusyMs);
    return database;
}

bool PreferenceStore::State::TryOpenAgain(std::string_view key) {
    SqlResult failure;
    bool alone = false;
    std::unique_ptr<PreferenceDatabase> opened;
    database_ = OpenFile(failure, &opened, alone);
    if (database_) {
        mode_ = Mode::File;
        return true;
    }
    if (TroubleOf(failure.code) == Trouble::Damaged) {
        database_ = std::move(opened);
        Recover(failure.message);
        return mode_ == Mode::File;
    }
    ReportOnce(true, key, failure);
    writesFailed_ = true;
    return false;
}

void PreferenceStore::State::Recover(const std::string& problem) {
    std::vector<std::pair<std::string, StoredValue>> rows;
    if (database_) {
        rows = database_->Salvage();
        database_->LeaveFilesAsTheyAreOnClose();
    }
    database_.reset();
    fileReads_.clear();
    inFile_.clear();

    // A move still waiting for its turn takes the row it would have moved.
    for (Changes* changes : {&pending_, &held_}) {
        for (auto it = changes->begin(); it != changes->end();) {
            const auto* moved = std::get_if<MovedFrom>(&it->second);
            if (!moved) {
                ++it;
                continue;
            }
            const std::string source = moved->key;
            auto row = std::find_if(rows.begin(), rows.end(),
                                    [&](const auto& r) { return r.first == source; });
            if (row == rows.end()) {
                it = changes->erase(it);
            } else {
                it->second = row->second;
                ++it;
            }
        }
    }

    // The rows are saved whole under a name of their own before the damaged file makes way for
    // them: a run stopped at any moment leaves the damaged file in place, which the next start
    // recovers again, or the saved rows, which it puts in place (FinishRecovery).
    const std::string head = fileText_ + " is damaged (" + problem + "); ";
    const auto keepInMemory = [&] {
        for (auto& [key, value] : rows) pending_.try_emplace(key, std::move(value));
    };
    if (const std::optional<std::string> failed = SaveRecovered(rows)) {
        keepInMemory();
        const std::string why = head + "a fresh database cannot be made (" + *failed + ")";
        GiveUpOnFile(why, "the preference database " + why + kNotStarting);
        return;
    }
    const fs::path aside = FreeAsideName(file_);
    if (const std::error_code moved = PutRecoveredInPlace(aside)) {
        keepInMemory();
        const std::string why = head + "it cannot be moved aside (" + moved.message() + ")";
        GiveUpOnFile(why, "the preference database " + why + kNotStarting);
        return;
    }
    SqlResult failure;
    bool alone = false;
    database_ = OpenFile(failure, nullptr, alone);
    if (!database_) {
        keepInMemory();
        const std::string why = head + "it was moved aside to " + aside.string() +
                                ", but the fresh database cannot be opened (" + failure.message +
                                ")";
        GiveUpOnFile(why, "the preference database " + why + kNotStarting);
        return;
    }
    mode_ = Mode::File;
    log_.Write("[storage] " + head + "moved aside to " + aside.string() + ", " +
               (rows.empty() ? std::string("starting on defaults")
                             : std::to_string(rows.size()) + " keys that still read are kept"));
}

std::optional<std::string> PreferenceStore::State::SaveRecovered(
    const std::vector<std::pair<std::string, StoredValue>>& rows) {
    const fs::path temporary =
        file_.parent_path() / UnfinishedName("recovered-" + file_.filename().string());
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        fs::remove(temporary.string() + suffix, ec);
    SqlResult result;
    {
        auto fresh = PreferenceDatabase::Open(
            temporary.string(), PreferenceDatabase::Locking::Exclusive, kStartUpBusyMs, result);
        if (!fresh) return result.message;
        Changes changes;
        for (const auto& [key, value] : rows) changes.emplace(key, value);
        if (!changes.empty()) result = fresh->Apply(changes);
        // The file alone must hold the rows before it is renamed.
        if (result.Ok()) result = fresh->EndWriteAheadLog();
    }
    if (result.Ok()) {
        fs::rename(temporary, RecoveredName(file_), ec);
        if (ec) result = {SQLITE_CANTOPEN, ec.message()};
    }
    if (!result.Ok()) {
        fs::remove(temporary, ec);
        return result.message;
    }
    (void)SyncFolder(file_.parent_path());
    return std::nullopt;
}

std::error_code PreferenceStore::State::PutRecoveredInPlace(const fs::path& aside) {
    if (std::error_code moved = MoveAside(file_, aside)) return moved;
    std::error_code ec;
    fs::rename(RecoveredName(file_), file_, ec);
    if (!ec) (void)SyncFolder(file_.parent_path());
    return ec;
}

void PreferenceStore::State::FinishRecovery() {
    std::error_code ec;
    if (!fs::is_regular_file(RecoveredName(file_), ec)) return;
    const bool damagedInPlace = fs::exists(file_, ec);
    const fs::path aside = FreeAsideName(file_);
    if (const std::error_code moved = PutRecoveredInPlace(aside)) {
        Refuse("the preference database " + fileText_ +
               " was being recovered when an earlier run stopped, and the recovery cannot be "
               "finished (" +
               moved.message() + ")" + kNotStarting);
        return;
    }
    log_.Write("[storage] " + fileText_ +
               " was being recovered when an earlier run stopped; the keys saved from the damaged "
               "file are put in place" +
               (damagedInPlace ? ", and the damaged file is kept in " + aside.string() : ""));
}

void PreferenceStore::State::GiveUpOnFile(const std::string& line, const std::string& refusal) {
    if (startingUp_) {
        Refuse(refusal);
        return;
    }
    mode_ = Mode::MemoryOnly;
    log_.Write("[storage] " + line + ", so preferences are kept in memory for this run");
}

const storage::Change* PreferenceStore::State::InMemory(std::string_view key) const {
    if (auto found = held_.find(key); found != held_.end()) return &found->second;
    if (auto found = pending_.find(key); found != pending_.end()) return &found->second;
    return nullptr;
}

std::optional<StoredValue> PreferenceStore::State::Lookup(std::string_view key) {
    for (int attempt = 0;; ++attempt) {
        std::string readKey(key);
        if (const storage::Change* change = InMemory(key)) {
            if (const auto* value = std::get_if<StoredValue>(change)) return *value;
            const auto* moved = std::get_if<MovedFrom>(change);
            if (!moved) return std::nullopt;
            readKey = moved->key;
        }
        if (!database_) return std::nullopt;
        if (auto remembered = fileReads_.find(readKey); remembered != fileReads_.end())
            return remembered->second;
        std::optional<StoredValue> value;
        const SqlResult result = database_->Read(readKey, value);
        if (result.Ok()) {
            if (holding_) fileReads_.emplace(readKey, value);
            if (value) {
                RememberInFile(readKey, *value);
            } else {
                inFile_.erase(readKey);
            }
            return value;
        }
        if (TroubleOf(result.code) == Trouble::Damaged && attempt == 0) {
            Recover(result.message);
            Flush(key);
            continue;
        }
        ReportOnce(false, key, result);
        return std::nullopt;
    }
}

std::vector<std::string> PreferenceStore::State::Keys() {
    std::vector<std::string> fileKeys;
    if (database_) {
        if (const SqlResult result = database_->Keys(fileKeys); !result.Ok())
            ReportOnce(false, "", result);
    }
    std::set<std::string> keys(fileKeys.begin(), fileKeys.end());
    for (const Changes* changes : {&pending_, &held_}) {
        for (const auto& [key, change] : *changes) {
            if (std::holds_alternative<Removed>(change)) {
                keys.erase(key);
            } else {
                keys.insert(key);
            }
        }
    }
    return {keys.begin(), keys.end()};
}

bool PreferenceStore::State::Change(std::string_view key, storage::Change change) {
    if (holding_) {
        held_.insert_or_assign(std::string(key), std::move(change));
        heldKey_ = key;
        return mode_ == Mode::File && !writesFailed_;
    }
    pending_.insert_or_assign(std::string(key), std::move(change));
    return Flush(key);
}

void PreferenceStore::State::ReleaseHeld() {
    holding_ = false;
    fileReads_.clear();
    for (auto& [key, change] : held_) pending_.insert_or_assign(key, std::move(change));
    held_.clear();
}

bool PreferenceStore::State::CommitHeld() {
    // Nothing held, nothing written: a set that failed waits for the next change, and a frame
    // never waits on a file that another program holds for nothing.
    const bool anyHeld = !held_.empty();
    ReleaseHeld();
    if (!anyHeld) return pending_.empty();
    const std::string key = std::move(heldKey_);
    heldKey_.clear();
    return Flush(key);
}

std::optional<std::string> PreferenceStore::State::CopyTo(const fs::path& file) {
    if (holding_) return "the changes of a frame in progress are held";
    if (mode_ == Mode::MemoryOnly || !database_)
        return fileText_ + " cannot be used now; the store keeps its values in memory";
    if (!Flush(FirstPendingKey())) return "changes to " + fileText_ + " cannot be written now";
    if (const SqlResult result = database_->CopyTo(file.string()); !result.Ok())
        return "cannot copy " + fileText_ + " to " + file.string() + ": " + Words(result);
    return std::nullopt;
}

void PreferenceStore::State::SetAsideUnreadable(std::string_view key, const StoredValue& value,
                                                const char* wanted) {
    const std::string aside = std::string(key) + ".unreadable";
    Changes& changes = holding_ ? held_ : pending_;
    if (const storage::Change* found = InMemory(key)) {
        changes.insert_or_assign(aside, *found);
    } else {
        changes.insert_or_assign(aside, MovedFrom{std::string(key)});
    }
    changes.insert_or_assign(std::string(key), Removed{});
    log_.Write("[storage] " + std::string(key) + " " + Complaint(value, wanted) +
               "; it is kept under " + aside + " and the default is used");
    if (holding_) {
        heldKey_ = aside;
        return;
    }
    Flush(aside);
}

bool PreferenceStore::State::IsInFile(const std::string& key, const storage::Change& change) const {
    const auto* value = std::get_if<StoredValue>(&change);
    const auto known = inFile_.find(key);
    if (!value || known == inFile_.end() || value->kind != known->second.kind) return false;
    if (value->kind == StoredValue::Kind::Integer) return value->integer == known->second.integer;
    return value->bytes == known->second.bytes;
}

void PreferenceStore::State::RememberInFile(const std::string& key, const StoredValue& value) {
    // Only the kinds the game sets: anything else is set aside at its next read anyway.
    const bool settable =
        value.kind == StoredValue::Kind::Integer ||
        (value.kind == StoredValue::Kind::Text && value.bytes.size() == value.size);
    if (settable) {
        inFile_.insert_or_assign(key, value);
    } else {
        inFile_.erase(key);
    }
}

bool PreferenceStore::State::Flush(std::string_view key) {
    if (mode_ == Mode::File) {
        std::erase_if(pending_,
                      [&](const auto& entry) { return IsInFile(entry.first, entry.second); });
    }
    if (pending_.empty()) return true;
    if (mode_ == Mode::MemoryOnly) return false;
    if (mode_ == Mode::WaitingForFile && !TryOpenAgain(key)) return false;
    for (int attempt = 0;; ++attempt) {
        const SqlResult result = database_->Apply(pending_);
        if (result.Ok()) {
            for (const auto& [changed, change] : pending_) {
                if (const auto* value = std::get_if<StoredValue>(&change)) {
                    RememberInFile(changed, *value);
                } else {
                    // A removal, or a move whose value never passed through memory.
                    inFile_.erase(changed);
                }
            }
            if (writesFailed_) {
                log_.Write("[storage] " + fileText_ + " takes writes again: " +
                           std::to_string(pending_.size()) + " changes kept in memory are written");
                writesFailed_ = false;
                std::erase_if(reported_, [](const auto& kind) { return kind.first; });
            }
            pending_.clear();
            return true;
        }
        if (TroubleOf(result.code) == Trouble::Damaged && attempt == 0) {
            Recover(result.message);
            if (mode_ != Mode::File) return false;
            continue;
        }
        // The log itself may be what fills the disk: copied into the file and emptied, it
        // leaves the room the write needs.
        if (result.code == SQLITE_FULL && attempt == 0 && database_->Checkpoint().Ok()) continue;
        ReportOnce(true, key, result);
        writesFailed_ = true;
        return false;
    }
}

void PreferenceStore::State::ReportOnce(bool writing, std::string_view key,
                                        const SqlResult& result) {
    if (!reported_.insert({writing, result.code}).second) return;
    if (writing) {
        log_.Write("[storage] cannot write " + std::string(key) + " to " + fileText_ + ": " +
                   Words(result) + "; it is kept in memory and written with the next set");
    } else {
        log_.Write("[storage] cannot read " + std::string(key) + " from " + fileText_ + ": " +
                   Words(result) + "; the default is used");
    }
}

std::optional<std::string> PreferenceStore::State::Close() {
    ReleaseHeld();
    // A store refused at start-up kept nothing of the game's.
    if (pending_.empty() || startUpProblem_) return std::nullopt;
    if (database_) database_->SetBusyTimeout(kLastWriteBusyMs);
    if (mode_ != Mode::MemoryOnly && Flush(FirstPendingKey())) return std::nullopt;
    std::string keys;
    for (const auto& [key, change] : pending_) keys += (keys.empty() ? "" : ", ") + key;
    const std::string lost = std::to_string(pending_.size()) + " changes could not be written to " +
                             fileText_ + " and are lost: " + keys;
    // Said once, by whoever closed the store.
    pending_.clear();
    return lost;
}

PreferenceStore::State::~State() {
    if (std::optional<std::string> lost = Close()) log_.Write("[storage] " + *lost);
}

PreferenceStore::PreferenceStore(const fs::path& file, engine::Log& log)
    : state_(std::make_unique<State>(file, log)) {}

PreferenceStore::~PreferenceStore() = default;

int32_t PreferenceStore::GetInt(std::string_view key, int32_t defaultValue) const {
    const std::optional<StoredValue> value = state_->Lookup(key);
    if (!value) return defaultValue;
    // The store writes 32-bit values; a wider one was not written by this game.
    if (value->kind == StoredValue::Kind::Integer &&
        value->integer >= std::numeric_limits<int32_t>::min() &&
        value->integer <= std::numeric_limits<int32_t>::max()) {
        return static_cast<int32_t>(value->integer);
    }
    state_->SetAsideUnreadable(key, *value, "a 32-bit whole number");
    return defaultValue;
}

bool PreferenceStore::SetInt(std::string_view key, int32_t value) {
    return state_->Change(key, StoredValue::Integer(value));
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    std::optional<StoredValue> value = state_->Lookup(key);
    if (!value) return std::string(defaultValue);
    if (value->kind == StoredValue::Kind::Text && value->size <= kMaxTextBytes) {
        return std::move(value->bytes);
    }
    state_->SetAsideUnreadable(key, *value, "a text");
    return std::string(defaultValue);
}

bool PreferenceStore::SetString(std::string_view key, std::string_view value) {
    return state_->Change(key, StoredValue::Text(value));
}

bool PreferenceStore::HasKey(std::string_view key) const { return state_->Lookup(key).has_value(); }

bool PreferenceStore::DeleteKey(std::string_view key) { return state_->Change(key, Removed{}); }

void PreferenceStore::HoldChanges() { state_->Hold(); }

bool PreferenceStore::CommitHeldChanges() { return state_->CommitHeld(); }

std::optional<std::string> PreferenceStore::CopyTo(const fs::path& file) {
    return state_->CopyTo(file);
}

namespace {

std::string Shown(const StoredValue& value) {
    switch (value.kind) {
        case StoredValue::Kind::Integer:
            return std::to_string(value.integer);
        case StoredValue::Kind::Text:
            if (value.size > kMaxTextBytes)
                return "(a text of " + std::to_string(value.size) + " bytes)";
            return value.bytes;
        case StoredValue::Kind::Real:
            return "(a real number, " + std::to_string(value.real) + ")";
        case StoredValue::Kind::Blob:
            return "(a blob of " + std::to_string(value.size) + " bytes)";
        case StoredValue::Kind::Null:
            break;
    }
    return "(null)";
}

}  // namespace

std::vector<std::pair<std::string, std::string>> PreferenceStore::Entries() const {
    std::vector<std::pair<std::string, std::string>> entries;
    for (std::string& key : state_->Keys()) {
        if (std::optional<StoredValue> value = state_->Lookup(key))
            entries.emplace_back(std::move(key), Shown(*value));
    }
    return entries;
}

const std::optional<std::string>& PreferenceStore::StartUpProblem() const {
    return state_->StartUpProblem();
}

std::optional<std::string> PreferenceStore::Close() { return state_->Close(); }

}  // namespace storage
