/*
 * Works out two paths: the executable's own, and the content folder, which is the first candidate
 * that exists. Two of the candidates are built from the folder the executable lies in.
 */
#include "app/ContentFolder.h"

#include <system_error>
#include <vector>

storage::Result<std::filesystem::path> FindContentFolder(
    const std::optional<std::string>& given, const std::filesystem::path& executable,
    const std::filesystem::path& workingFolder) {
    // Given, it is used as it is: a wrong one is reported by name when it is read.
    if (given) return std::filesystem::path(*given);
    const std::filesystem::path beside = executable.parent_path();
    const std::vector<std::filesystem::path> places = {
        beside / "content",
        // "../share/ballrace/content" unless the build installs elsewhere
        // (packaging/CMakeLists.txt).
        beside / BALLRACE_INSTALLED_CONTENT,
        workingFolder / "content",
    };
    std::string looked;
    for (const std::filesystem::path& place : places) {
        std::error_code error;
        // A place that cannot be looked at counts as no folder, and the search goes on.
        // Normalising folds the "..": /opt/bin/../share/ballrace/content becomes
        // /opt/share/ballrace/content.
        if (std::filesystem::is_directory(place, error)) return place.lexically_normal();
        looked += (looked.empty() ? "" : ", ") + place.lexically_normal().string();
    }
    return storage::Error{"no content folder found (looked in " + looked +
                          "): give one with --content"};
}

std::filesystem::path ExecutablePath(const char* argv0) {
    std::error_code error;
    // Linux keeps this link to the running program. Where it cannot be read, argv0 is resolved
    // against the working folder, so that must not have changed yet.
    std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) return path;
    path = std::filesystem::absolute(argv0 ? argv0 : "", error);
    return error ? std::filesystem::path() : path;
}
