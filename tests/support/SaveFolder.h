#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

// A fresh, empty data folder under the system's temporary folder, removed when the test ends.
// A test that restarts the engine keeps it across the restarts.
class SaveFolder {
public:
    SaveFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "ballrace-test-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
    }
    ~SaveFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    SaveFolder(const SaveFolder&) = delete;
    SaveFolder& operator=(const SaveFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& Root() const { return root_; }

private:
    std::filesystem::path root_;
};
