#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/storage/Result.h"

namespace storage {

// Looks up one environment variable; unset reads as nullopt.
using Environment = std::function<std::optional<std::string>(const char* name)>;

// Where the saves live: the --data-dir value if given, else BALLRACE_DATA_DIR, else
// $XDG_DATA_HOME/ballrace, else ~/.local/share/ballrace. An empty variable counts as unset.
[[nodiscard]] Result<std::filesystem::path> ResolveDataFolderPath(
    const std::optional<std::string>& dataDirFlag, const Environment& environment);

// The environment of this process, for ResolveDataFolderPath.
[[nodiscard]] std::optional<std::string> ProcessEnvironment(const char* name);

}  // namespace storage
