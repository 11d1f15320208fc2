#include "scenes/ContentFile.h"

#include <fstream>
#include <sstream>

std::optional<std::string> ReadContentFile(const std::filesystem::path& path) {
    // A folder opens as a stream on some systems and reads as nothing; it is no content file.
    if (!std::filesystem::is_regular_file(path)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}
