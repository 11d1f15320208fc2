#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace storage {

// A folder of the run's own under the system's temporary folder ("<prefix>-XXXXXX"), with
// everything in it gone when the run ends. Its path is empty when it cannot be made; Where()
// then says where it was to be, for the line that tells the player.
class ScratchFolder {
public:
    explicit ScratchFolder(std::string_view prefix);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& Path() const { return path_; }
    // The system's temporary folder, or why there is none.
    [[nodiscard]] const std::string& Where() const { return where_; }

private:
    std::filesystem::path path_;
    std::string where_;
};

}  // namespace storage
