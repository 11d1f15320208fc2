/*
 * Holds the POSIX calls that saves and the event log share, from naming a temporary file to moving
 * whole texts through a descriptor. Descriptors passed in stay the caller's to close. Failures
 * travel through errno, so a caller copies it before its next system call.
 */
#include "platform/storage/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace storage {

// The number directly follows the prefix because start-up parses it from there: process 412 with
// "0-save" gives ".partial-412-0-save".
std::string UnfinishedName(std::string_view what) {
    return std::string(kUnfinishedPrefix) + std::to_string(::getpid()) + "-" + std::string(what);
}

std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISREG(mode)) return "a regular file";
    return "no file the game knows";
}

bool WriteFully(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

ReadResult ReadFully(int fd, size_t maxBytes, std::string& text) {
    const size_t before = text.size();
    char buffer[16384];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count == 0) return {ReadOutcome::Whole, text.size() - before};
        if (count < 0) {
            if (errno == EINTR) continue;
            return {ReadOutcome::Failed, text.size() - before};
        }
        const size_t bytes = static_cast<size_t>(count);
        // Tested before appending, so the text never passes the limit: with 20000 allowed, two
        // full reads report 32768 bytes but leave 16384 in the text.
        if (text.size() + bytes > maxBytes)
            return {ReadOutcome::TooLong, text.size() - before + bytes};
        text.append(buffer, bytes);
    }
}

int SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    // Taken before close can overwrite it; after a successful sync it is stale and ignored.
    const int error = errno;
    if (fd >= 0) ::close(fd);
    return synced ? 0 : error;
}

}  // namespace storage
