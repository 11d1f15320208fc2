/*
 * Defines write, fsync, rename and related calls in the test program itself, so that they are
 * reached before the C library's. Each wrapper tells the current listener, then passes its
 * arguments on unchanged and returns the real result. FileCalls sets and clears that one listener,
 * and SyncWatch uses it to collect the identities of what is synced.
 */
#include "FileCalls.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdio>

namespace {

// Null while nobody listens; the wrappers then only pass calls through.
FileCalls::Listener* listener = nullptr;

void Hear(FileCalls::Kind kind, int fd) {
    if (listener) (*listener)(kind, fd);
}

// The C library's own function of that name, past this program's.
template <class Function>
Function Real(const char* name) {
    // RTLD_NEXT skips this program's own definition. An ordinary lookup could find the wrapper
    // again, which would then call itself without end.
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

ssize_t write(int fd, const void* data, size_t size) {
    // Static, so the lookup is made once, at the first call.
    static const auto real = Real<ssize_t (*)(int, const void*, size_t)>("write");
    Hear(FileCalls::Kind::Write, fd);
    return real(fd, data, size);
}

ssize_t pwrite(int fd, const void* data, size_t size, off_t at) {
    static const auto real = Real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    Hear(FileCalls::Kind::Write, fd);
    return real(fd, data, size, at);
}

ssize_t pwrite64(int fd, const void* data, size_t size, off64_t at) {
    static const auto real = Real<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    Hear(FileCalls::Kind::Write, fd);
    return real(fd, data, size, at);
}

int ftruncate(int fd, off_t size) {
    static const auto real = Real<int (*)(int, off_t)>("ftruncate");
    Hear(FileCalls::Kind::Truncate, fd);
    return real(fd, size);
}

int ftruncate64(int fd, off64_t size) {
    static const auto real = Real<int (*)(int, off64_t)>("ftruncate64");
    Hear(FileCalls::Kind::Truncate, fd);
    return real(fd, size);
}

int fsync(int fd) {
    static const auto real = Real<int (*)(int)>("fsync");
    Hear(FileCalls::Kind::Sync, fd);
    return real(fd);
}

int fdatasync(int fd) {
    static const auto real = Real<int (*)(int)>("fdatasync");
    Hear(FileCalls::Kind::Sync, fd);
    return real(fd);
}

int rename(const char* from, const char* to) noexcept {
    static const auto real = Real<int (*)(const char*, const char*)>("rename");
    // Works on paths, so there is no descriptor to report.
    Hear(FileCalls::Kind::Rename, -1);
    return real(from, to);
}

int link(const char* from, const char* to) noexcept {
    static const auto real = Real<int (*)(const char*, const char*)>("link");
    Hear(FileCalls::Kind::Link, -1);
    return real(from, to);
}

int unlink(const char* path) noexcept {
    static const auto real = Real<int (*)(const char*)>("unlink");
    Hear(FileCalls::Kind::Remove, -1);
    return real(path);
}

int remove(const char* path) noexcept {
    static const auto real = Real<int (*)(const char*)>("remove");
    Hear(FileCalls::Kind::Remove, -1);
    return real(path);
}

}  // extern "C"

FileCalls::FileCalls(Listener heard) { listener = new Listener(std::move(heard)); }

FileCalls::~FileCalls() {
    delete listener;
    listener = nullptr;
}

// The header declares synced_ before calls_, so the list exists before the listener can fill it
// and outlives it.
SyncWatch::SyncWatch()
    : calls_([this](FileCalls::Kind kind, int fd) {
          // Runs before the sync itself, so one that then fails is recorded too.
          struct stat status {};
          if (kind == FileCalls::Kind::Sync && ::fstat(fd, &status) == 0)
              synced_.emplace_back(status.st_dev, status.st_ino);
      }) {}

SyncWatch::Identity SyncWatch::Of(const std::filesystem::path& path) {
    struct stat status {};
    ::stat(path.c_str(), &status);
    return {status.st_dev, status.st_ino};
}
