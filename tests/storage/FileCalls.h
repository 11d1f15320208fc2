#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

// The calls by which this process changes files, SQLite's own included: writes, truncations,
// syncs, renames, links and removals. While a listener lives it hears each one just before it
// is made, with the file descriptor it is made on (or -1); every call then goes on to the C
// library. One listener at a time.
class FileCalls {
public:
    enum class Kind { Write, Truncate, Sync, Rename, Link, Remove };
    using Listener = std::function<void(Kind kind, int fd)>;

    explicit FileCalls(Listener listener);
    ~FileCalls();
    FileCalls(const FileCalls&) = delete;
    FileCalls& operator=(const FileCalls&) = delete;
};

// The files and folders this process syncs to the disk while a watch lives, by identity.
class SyncWatch {
public:
    using Identity = std::pair<dev_t, ino_t>;

    SyncWatch();
    [[nodiscard]] const std::vector<Identity>& Synced() const { return synced_; }
    [[nodiscard]] static Identity Of(const std::filesystem::path& path);

private:
    std::vector<Identity> synced_;
    FileCalls calls_;
};
