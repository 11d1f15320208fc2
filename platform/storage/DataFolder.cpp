#include "platform/storage/DataFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstring>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/storage/Files.h"
#include "platform/storage/FolderLock.h"

namespace storage {

namespace {

namespace fs = std::filesystem;

// The process that wrote an unfinished file: ".partial-<pid>-...", or ".partial-probe-<pid>" as
// earlier versions of the game named their probe.
std::optional<pid_t> WriterOf(std::string_view name) {
    name.remove_prefix(kUnfinishedPrefix.size());
    if (name.starts_with("probe-")) name.remove_prefix(6);
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
    if (error != std::errc() || pid <= 0) return std::nullopt;
    return pid;
}

bool IsRunning(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

}  // namespace

Result<DataFolder> DataFolder::Open(const fs::path& path, engine::Log& log) {
    if (path.empty()) return Error{"the data folder path is empty"};
    std::error_code ec;
    fs::path folder = fs::absolute(path, ec).lexically_normal();
    if (folder.has_parent_path() && !folder.has_filename()) folder = folder.parent_path();
    const std::string shown = folder.string();

    fs::create_directories(folder, ec);
    if (ec) return Error{"cannot create the data folder " + shown + ": " + ec.message()};
    if (!fs::is_directory(folder, ec))
        return Error{"the data folder " + shown + " is not a folder"};

    // The lock comes first: a copy that another copy keeps out must leave nothing in the folder,
    // not even the probe below, which the other copy would take for an earlier run's leftover.
    Result<FolderLock::Taken> taken = FolderLock::Take(folder);
    if (!taken) return Error{taken.ErrorMessage()};

    // Permission bits say little (root ignores them, a read-only mount does not), so try it.
    const fs::path probe = folder / UnfinishedName("probe");
    ::unlink(probe.c_str());
    const int fd =
        ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        return Error{"cannot write to the data folder " + shown + ": " + std::strerror(errno)};
    }
    ::close(fd);
    ::unlink(probe.c_str());

    DataFolder opened(std::move(folder), taken->lock, log);
    // Only a lock taken afresh proves that no running copy of the game owns the leftovers.
    if (taken->firstInThisProcess) {
        opened.RemoveUnfinishedWrites();
    } else if (!taken->problem.empty()) {
        log.Write("[storage] " + taken->problem +
                  "; unfinished writes of earlier runs are kept, since another copy of the game "
                  "may own them");
    }
    return opened;
}

// pathText_ is built from the member path_, since the parameter has been moved from by then; this
// needs path_ to stay declared before pathText_. The log is kept by pointer and must outlive the
// folder.
DataFolder::DataFolder(fs::path path, std::shared_ptr<const FolderLock> lock, engine::Log& log)
    : path_(std::move(path)), pathText_(path_.string()), lock_(std::move(lock)), log_(&log) {}

std::string DataFolder::Join(std::string_view fileName) const {
    std::string joined = pathText_;
    joined += fs::path::preferred_separator;
    joined += fileName;
    return joined;
}

// True for regular files only; a folder of that name, or an error while looking, answers false.
bool DataFolder::Exists(std::string_view fileName) const {
    std::error_code ec;
    return fs::is_regular_file(Join(fileName), ec);
}

std::optional<std::string> DataFolder::ReadAllText(std::string_view fileName) const {
    const std::string path = Join(fileName);
    // Without blocking: a FIFO put where a save belongs would wait for a writer for ever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        Fail("cannot read", fileName, errno);
        return std::nullopt;
    }
    std::string text;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        const int error = errno;
        ::close(fd);
        if (!S_ISREG(status.st_mode)) {
            NotAFile("cannot read", fileName, status.st_mode);
        } else {
            Fail("cannot read", fileName, error);
        }
        return std::nullopt;
    }
    if (static_cast<uint64_t>(status.st_size) > kMaxTextBytes) {
        ::close(fd);
        SetAsideTooLong(fileName, static_cast<uint64_t>(status.st_size));
        return std::nullopt;
    }
    text.reserve(static_cast<size_t>(status.st_size));
    const ReadResult read = ReadFully(fd, kMaxTextBytes, text);
    const int error = errno;
    ::close(fd);
    if (read.outcome == ReadOutcome::Failed) {
        Fail("cannot read", fileName, error);
        return std::nullopt;
    }
    if (read.outcome == ReadOutcome::TooLong) {
        SetAsideTooLong(fileName, read.bytesRead);
        return std::nullopt;
    }
    return text;
}

bool DataFolder::WriteAllText(std::string_view fileName, std::string_view text) {
    const std::string target = Join(fileName);
    const std::string temporary =
        Join(UnfinishedName(std::to_string(writeCount_++) + "-" + std::string(fileName)));
    // A save replaces a file, never a folder, a FIFO or a device that stands in its place.
    if (struct stat status{}; ::stat(target.c_str(), &status) == 0 && !S_ISREG(status.st_mode))
        return NotAFile("cannot write", fileName, status.st_mode);
    // A leftover of a dead process that had this one's number goes first, so that the file
    // written is always a fresh one of this process's own.
    ::unlink(temporary.c_str());
    const int fd =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) return Fail("cannot write", fileName, errno);
    // fsync before the rename: without it a power cut can leave the renamed file empty.
    const bool written = WriteFully(fd, text) && ::fsync(fd) == 0;
    int error = errno;
    const bool closed = ::close(fd) == 0;
    if (written && !closed) error = errno;
    if (!written || !closed) {
        ::unlink(temporary.c_str());
        return Fail("cannot write", fileName, error);
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return Fail("cannot write", fileName, error);
    }
    SyncFolder(fileName);
    return true;
}

bool DataFolder::Delete(std::string_view fileName) {
    const std::string path = Join(fileName);
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    return Fail("cannot delete", fileName, errno);
}

bool DataFolder::Rename(std::string_view from, std::string_view to) {
    if (::rename(Join(from).c_str(), Join(to).c_str()) != 0)
        return Fail("cannot rename", from, errno);
    SyncFolder(from);
    return true;
}

// Called after the descriptor is closed. An earlier ".unreadable" file of the same name is
// replaced by the rename.
void DataFolder::SetAsideTooLong(std::string_view fileName, uint64_t size) const {
    const std::string aside = Join(std::string(fileName) + ".unreadable");
    const std::string head = "[storage] " + Join(fileName) + " is too long to be a save (" +
                             std::to_string(size) + " bytes, at most " +
                             std::to_string(kMaxTextBytes) + "); ";
    if (::rename(Join(fileName).c_str(), aside.c_str()) != 0) {
        log_->Write(head + "it stays as it is: " + std::strerror(errno));
        return;
    }
    SyncFolder(fileName);
    log_->Write(head + "it is kept in " + aside);
}

void DataFolder::SyncFolder(std::string_view fileName) const {
    if (const int error = storage::SyncFolder(path_)) {
        log_->Write("[storage] cannot sync " + pathText_ + " after writing " +
                    std::string(fileName) + ": " + std::strerror(error));
    }
}

void DataFolder::RemoveUnfinishedWrites() {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(path_, ec)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(kUnfinishedPrefix) || !entry.is_regular_file(ec)) continue;
        // A copy of the game starting at this very moment writes its probe before it finds the
        // folder taken: what a live process is writing is not an earlier run's.
        if (const std::optional<pid_t> writer = WriterOf(name);
            writer && *writer != ::getpid() && IsRunning(*writer))
            continue;
        if (fs::remove(entry.path(), ec)) {
            log_->Write("[storage] removed " + Join(name) +
                        ", an unfinished write of an earlier run");
        }
    }
}

bool DataFolder::NotAFile(std::string_view what, std::string_view fileName, mode_t mode) const {
    log_->Write("[storage] " + std::string(what) + " " + Join(fileName) + ": it is " +
                KindOf(mode) + ", not a regular file");
    return false;
}

// The result is false on every call, so that callers returning bool can log and answer in one
// statement.
bool DataFolder::Fail(std::string_view what, std::string_view fileName, int error) const {
    log_->Write("[storage] " + std::string(what) + " " + Join(fileName) + ": " +
                std::strerror(error));
    return false;
}

}  // namespace storage
