#pragma once

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

// A small file system of the test's own, a tmpfs of `size` ("1m", "2m") mounted at `where`
// and let go when the test ends, for saves on a disk that fills. Mounting needs root; Why()
// says what kept it from being mounted, for the test's skip. The test program mounts it in a
// mount namespace of its own, so that a test that crashes leaves no mount behind.
class SmallDisk {
public:
    SmallDisk(const std::filesystem::path& where, const std::string& size) : where_(where) {
        if (::geteuid() != 0) {
            why_ = "a small file system of the test's own needs root to mount";
            return;
        }
        std::error_code ec;
        std::filesystem::create_directories(where_, ec);
        static const bool ownMounts =
            ::unshare(CLONE_NEWNS) == 0 &&
            ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        (void)ownMounts;
        if (::mount("tmpfs", where_.c_str(), "tmpfs", 0, ("size=" + size).c_str()) != 0) {
            why_ = std::string("cannot mount a small tmpfs here: ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(where_.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    [[nodiscard]] bool Mounted() const { return mounted_; }
    [[nodiscard]] const std::string& Why() const { return why_; }
    [[nodiscard]] const std::filesystem::path& Root() const { return where_; }

    // Fills every byte that is left with a file of its own.
    void Fill() const {
        const std::filesystem::path filler = where_ / "filler";
        FILE* out = std::fopen(filler.c_str(), "ab");
        if (!out) return;
        const std::string block(4096, 'f');
        while (std::fwrite(block.data(), 1, block.size(), out) == block.size() &&
               std::fflush(out) == 0) {
        }
        // What is left is less than a block: fill it byte by byte.
        while (std::fputc('f', out) != EOF && std::fflush(out) == 0) {
        }
        std::fclose(out);
    }
    void MakeRoom() const {
        std::error_code ec;
        std::filesystem::remove(where_ / "filler", ec);
    }

private:
    std::filesystem::path where_;
    std::string why_;
    bool mounted_ = false;
};
