#pragma once

#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// What every fuzz target of the game shares: a scratch folder of its own for the run, and the
// rule that each problem a reader reports is one line.
namespace fuzz {

// A fresh folder under the system's temporary folder, removed when the run ends.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "ballrace-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        root_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& Root() const { return root_; }

private:
    std::filesystem::path root_;
};

// Stops the run, as a crash would, so that libFuzzer keeps the input that broke the rule.
[[noreturn]] inline void Fail(std::string_view what, std::string_view line) {
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(what.size()), what.data(),
                 static_cast<int>(line.size()), line.data());
    std::abort();
}

inline void ExpectOneLine(std::string_view line) {
    if (line.empty()) Fail("an empty problem line", line);
    if (line.find('\n') != std::string_view::npos) Fail("a problem over several lines", line);
}

}  // namespace fuzz
