/*
 * Defines fsync and fdatasync over the C library's own, so that while a watch lives each call
 * notes its file's device and inode in the watch's list before going on.
 */
#include "SyncWatch.h"

#include <dlfcn.h>
#include <sys/stat.h>

namespace {

std::vector<SyncWatch::Identity>* listening = nullptr;

void Note(int fd) {
    struct stat status {};
    if (listening && ::fstat(fd, &status) == 0)
        listening->emplace_back(status.st_dev, status.st_ino);
}

using Sync = int (*)(int);

}  // namespace

extern "C" int fsync(int fd) {
    // RTLD_NEXT finds the definition after this one; calling fsync by name would recurse without
    // end.
    static const auto real = reinterpret_cast<Sync>(dlsym(RTLD_NEXT, "fsync"));
    Note(fd);
    return real(fd);
}

extern "C" int fdatasync(int fd) {
    static const auto real = reinterpret_cast<Sync>(dlsym(RTLD_NEXT, "fdatasync"));
    Note(fd);
    return real(fd);
}

SyncWatch::SyncWatch() { listening = &synced_; }

SyncWatch::~SyncWatch() { listening = nullptr; }

SyncWatch::Identity SyncWatch::Of(const std::filesystem::path& path) {
    struct stat status {};
    ::stat(path.c_str(), &status);
    return {status.st_dev, status.st_ino};
}
