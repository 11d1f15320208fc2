#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/storage/Result.h"

// Where the game's content files are, wherever the game is started from: the folder given with
// --content when there is one; else the first of these that is a folder: "content" beside the
// executable (a build), the installed data folder "<prefix>/share/ballrace/content" for an
// executable in "<prefix>/bin" (where the install puts them), and "content" in the working
// folder (the project's root). When none is, the error names every place looked in.
[[nodiscard]] storage::Result<std::filesystem::path> FindContentFolder(
    const std::optional<std::string>& given, const std::filesystem::path& executable,
    const std::filesystem::path& workingFolder);

// The running executable's own path, whatever folder it was started from; `argv0` serves where
// the system cannot say.
[[nodiscard]] std::filesystem::path ExecutablePath(const char* argv0);
