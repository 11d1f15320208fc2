#include "platform/sdk/EventFileSink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/core/Log.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/Files.h"

namespace sdk {

EventFileSink::EventFileSink(std::filesystem::path file, engine::Log& log)
    : file_(std::move(file)), log_(log) {}

EventFileSink::EventFileSink(const storage::DataFolder& folder, engine::Log& log)
    : EventFileSink(std::filesystem::path(folder.Join(kEventsFileName)), log) {}

void EventFileSink::Append(std::string_view jsonLine) {
    // Opened for each event: the game sends two a race, and a file removed meanwhile comes back.
    // Without blocking: a FIFO in the file's place would hold the game at its first event.
    // Read too, to see how the last line ends.
    const int fd =
        ::open(file_.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) return Fail(std::strerror(errno));
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        const int error = errno;
        ::close(fd);
        return Fail(S_ISREG(status.st_mode)
                        ? std::strerror(error)
                        : "it is " + storage::KindOf(status.st_mode) + ", not a regular file");
    }
    std::string line;
    // A line cut short by an earlier run stays a line of its own, which a reader skips as bad
    // JSON, rather than becoming the head of this one.
    char last = '\n';
    if (status.st_size > 0 && ::pread(fd, &last, 1, status.st_size - 1) == 1 && last != '\n')
        line += '\n';
    line += jsonLine;
    line += '\n';
    // Whole lines or nothing: a write that the disk cuts short is taken back.
    if (!storage::WriteFully(fd, line)) {
        const int error = errno;
        const bool takenBack = ::ftruncate(fd, status.st_size) == 0;
        ::close(fd);
        return Fail(std::string(std::strerror(error)) +
                    (takenBack ? "" : ", and the part written cannot be taken back"));
    }
    ::close(fd);
    reportedFailure_ = false;
}

void EventFileSink::Fail(const std::string& why) {
    if (!reportedFailure_)
        log_.Write("[sdk] cannot append to " + file_.string() + " (" + why +
                   "): events are not kept");
    reportedFailure_ = true;
}

}  // namespace sdk
