#pragma once

#include <sys/types.h>

#include <filesystem>
#include <utility>
#include <vector>

// The files and folders this process syncs to the disk (fsync and fdatasync, SQLite's own
// included) while a watch lives, by their identity; every call goes on to the C library.
class SyncWatch {
public:
    using Identity = std::pair<dev_t, ino_t>;

    SyncWatch();
    ~SyncWatch();
    SyncWatch(const SyncWatch&) = delete;
    SyncWatch& operator=(const SyncWatch&) = delete;

    [[nodiscard]] const std::vector<Identity>& Synced() const { return synced_; }
    void Clear() { synced_.clear(); }

    [[nodiscard]] static Identity Of(const std::filesystem::path& path);

private:
    std::vector<Identity> synced_;
};
