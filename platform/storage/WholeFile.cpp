#include "platform/storage/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/storage/Files.h"

namespace storage {

namespace {

namespace fs = std::filesystem;

std::string Reason(int error) { return std::strerror(error); }

// Unique within the process, and the process id makes it unique beside other processes.
std::string TemporaryName(const fs::path& path) {
    static std::atomic<uint64_t> count{0};
    return "." + path.filename().string() + ".partial-" + std::to_string(::getpid()) + "-" +
           std::to_string(count++);
}

}  // namespace

std::optional<std::string> WriteWholeFile(const fs::path& path, std::string_view text,
                                          Durability durability) {
    if (path.filename().empty()) return "cannot write " + path.string() + ": it names no file";
    const fs::path temporary = path.parent_path() / TemporaryName(path);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return "cannot write " + path.string() + ": " + Reason(errno);
    const bool durable = durability == Durability::Durable;
    bool written = WriteFully(fd, text) && (!durable || ::fsync(fd) == 0);
    int error = errno;
    if (::close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written && ::rename(temporary.c_str(), path.c_str()) != 0) {
        written = false;
        error = errno;
    }
    if (!written) {
        ::unlink(temporary.c_str());
        return "cannot write " + path.string() + ": " + Reason(error);
    }
    if (durable) {
        // The rename lives in the folder: until the folder reaches the disk, a power cut can
        // bring back the old file.
        // The file itself is written by now, so a folder that cannot be synced is no failure.
        static_cast<void>(
            SyncFolder(path.parent_path().empty() ? fs::path(".") : path.parent_path()));
    }
    return std::nullopt;
}

Result<std::string> ReadWholeFile(const fs::path& path, size_t maxBytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Error{"cannot read " + path.string() + ": " + Reason(errno)};
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
        ::close(fd);
        return Error{"cannot read " + path.string() + ": it is a folder"};
    }
    std::string text;
    const ReadResult read = ReadFully(fd, maxBytes, text);
    const int error = errno;
    ::close(fd);
    if (read.outcome == ReadOutcome::Failed) {
        return Error{"cannot read " + path.string() + ": " + Reason(error)};
    }
    if (read.outcome == ReadOutcome::TooLong) {
        return Error{path.string() + " is longer than the " + std::to_string(maxBytes) +
                     " bytes it may hold"};
    }
    return text;
}

}  // namespace storage
