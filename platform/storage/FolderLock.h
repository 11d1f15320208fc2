#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/storage/Result.h"

namespace storage {

// Keeps a second copy of the game off a data folder for as long as the first one runs: an
// exclusive flock on the folder itself, which the system lets go when the process ends,
// however it ends. A lock on a file inside the folder would let a second copy in as soon as
// someone deleted that file; the folder cannot be deleted from under a running game while it
// holds the saves. Within one process the lock is shared: every opening of the same folder
// holds the one lock, and it is let go when the last of them closes.
class FolderLock {
public:
    struct Taken {
        // Empty when the folder's file system takes no locks; `problem` then says why.
        std::shared_ptr<const FolderLock> lock;
        std::string problem;
        // Nothing else in this process held the folder, so every unfinished write in it
        // belongs to a process that has ended or to another program.
        bool firstInThisProcess = false;
    };

    // Fails, naming the folder, when another process holds the lock.
    [[nodiscard]] static Result<Taken> Take(const std::filesystem::path& folder);

    FolderLock(int fd, dev_t device, ino_t inode) : fd_(fd), device_(device), inode_(inode) {}
    // Closing is what lets the lock go. An explicit unlock would also free it for a forked
    // child that shares the open folder, and so for its parent.
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    [[nodiscard]] bool Locks(dev_t device, ino_t inode) const {
        return device == device_ && inode == inode_;
    }

private:
    int fd_;
    dev_t device_;
    ino_t inode_;
};

}  // namespace storage
