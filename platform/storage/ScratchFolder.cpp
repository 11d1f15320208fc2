#include "platform/storage/ScratchFolder.h"

#include <stdlib.h>

#include <system_error>

namespace storage {

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder(std::string_view prefix) {
    std::error_code ec;
    const fs::path temporary = fs::temp_directory_path(ec);
    // Never a folder in the working folder instead: that may be the player's own.
    if (ec) {
        where_ = "the system's temporary folder (" + ec.message() + ")";
        return;
    }
    where_ = temporary.string();
    std::string pattern = (temporary / (std::string(prefix) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
}

}  // namespace storage
