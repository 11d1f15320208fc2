#include "platform/storage/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

namespace storage {

namespace {

namespace fs = std::filesystem;

// The locks this process holds, so that a second opening of a folder shares the first one's
// lock instead of being kept out by it. The folder's identity names it: it cannot
// be reused while the lock holds it open.
struct Registry {
    std::mutex mutex;
    std::vector<std::weak_ptr<const FolderLock>> locks;

    std::shared_ptr<const FolderLock> Find(dev_t device, ino_t inode) {
        std::erase_if(locks, [](const auto& lock) { return lock.expired(); });
        for (const auto& weak : locks) {
            if (auto lock = weak.lock(); lock && lock->Locks(device, inode)) return lock;
        }
        return nullptr;
    }
};

Registry& Held() {
    static Registry registry;
    return registry;
}

std::string Reason(int error) { return std::strerror(error); }

}  // namespace

FolderLock::~FolderLock() { ::close(fd_); }

Result<FolderLock::Taken> FolderLock::Take(const fs::path& folder) {
    // A folder renamed away and made anew between the open and the lock would leave this copy
    // holding a folder that no other copy opens; try again on the new one.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return Error{"cannot open the data folder " + folder.string() + ": " + Reason(errno)};
        struct stat opened {};
        if (::fstat(fd, &opened) != 0) {
            const int error = errno;
            ::close(fd);
            return Error{"cannot open the data folder " + folder.string() + ": " + Reason(error)};
        }

        Registry& held = Held();
        std::lock_guard guard(held.mutex);
        if (auto shared = held.Find(opened.st_dev, opened.st_ino)) {
            ::close(fd);
            return Taken{std::move(shared), {}, false};
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EWOULDBLOCK) {
                return Error{"another copy of the game is using the data folder " +
                             folder.string()};
            }
            return Taken{nullptr, "cannot lock " + folder.string() + ": " + Reason(error), false};
        }
        struct stat named {};
        if (::stat(folder.c_str(), &named) != 0 || named.st_dev != opened.st_dev ||
            named.st_ino != opened.st_ino) {
            ::close(fd);
            continue;
        }
        auto lock = std::make_shared<const FolderLock>(fd, opened.st_dev, opened.st_ino);
        held.locks.push_back(lock);
        return Taken{std::move(lock), {}, true};
    }
    return Error{"cannot lock the data folder " + folder.string() +
                 ": it is replaced again and again"};
}

}  // namespace storage
