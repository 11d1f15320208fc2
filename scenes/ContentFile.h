#pragma once

#include <filesystem>
#include <optional>
#include <string>

// The whole text of a content file, or nothing when it cannot be read.
[[nodiscard]] std::optional<std::string> ReadContentFile(const std::filesystem::path& path);
