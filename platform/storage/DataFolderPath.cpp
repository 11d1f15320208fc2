/*
 * Picks the data folder's path from the flag and the environment, first match wins, without
 * touching the disk. The lookup is passed in, so a caller can supply variables of its own.
 */
#include "platform/storage/DataFolderPath.h"

#include <cstdlib>

namespace storage {

Result<std::filesystem::path> ResolveDataFolderPath(const std::optional<std::string>& dataDirFlag,
                                                    const Environment& environment) {
    auto set = [&](const char* name) -> std::optional<std::string> {
        std::optional<std::string> value = environment(name);
        if (value && value->empty()) return std::nullopt;
        return value;
    };
    if (dataDirFlag && !dataDirFlag->empty()) return std::filesystem::path(*dataDirFlag);
    // Used as given, like the flag; the shared locations below get a folder of the game's own, so
    // "/x" in XDG_DATA_HOME gives "/x/ballrace".
    if (auto dir = set("BALLRACE_DATA_DIR")) return std::filesystem::path(*dir);
    if (auto xdg = set("XDG_DATA_HOME")) return std::filesystem::path(*xdg) / "ballrace";
    if (auto home = set("HOME")) return std::filesystem::path(*home) / ".local/share/ballrace";
    return Error{"no data folder: HOME is not set; pass --data-dir or set BALLRACE_DATA_DIR"};
}

std::optional<std::string> ProcessEnvironment(const char* name) {
    // Copied, because a later change to the environment may invalidate getenv's pointer.
    if (const char* value = std::getenv(name)) return std::string(value);
    return std::nullopt;
}

}  // namespace storage
