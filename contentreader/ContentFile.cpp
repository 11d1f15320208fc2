/*
 * Gets a content file's text from disk and builds the one-line errors its readers report. ReadText
 * makes sure the path exists, is a regular file and is within the size limit before it opens it,
 * and each failure returns at once with the shown path in front. Problem and MemberPath word the
 * faults found later, inside the text.
 */
#include "contentreader/ContentFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

namespace content {

std::string ShownPath(const std::filesystem::path& folder, std::string_view file) {
    return (folder / std::filesystem::path(file)).generic_string();
}

storage::Result<std::string> ReadText(const std::filesystem::path& folder, std::string_view file) {
    const std::filesystem::path path = folder / std::filesystem::path(file);
    const std::string shown = ShownPath(folder, file);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return storage::Error{shown + ": missing"};
    if (!std::filesystem::is_regular_file(path, ec)) return storage::Error{shown + ": not a file"};
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // On failure file_size returns the largest uintmax_t, which the limit below would report as a
    // huge file.
    if (ec) return storage::Error{shown + ": cannot read: " + ec.message()};
    if (size > storage::kMaxTextBytes) {
        return storage::Error{shown + ": " + std::to_string(size) + " bytes, more than the " +
                              std::to_string(storage::kMaxTextBytes) + " a content file may hold"};
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return storage::Error{shown + ": cannot read: " + std::strerror(errno)};
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return storage::Error{shown + ": cannot read"};
    return text.str();
}

storage::Error Problem(std::string_view shown, std::string_view member, std::string_view problem) {
    std::string line = std::string(shown) + ": ";
    // An empty member means the file as a whole is at fault, as in "content/money.json: expected
    // an object".
    if (!member.empty()) {
        line += member;
        line += ": ";
    }
    line += problem;
    return storage::Error{std::move(line)};
}

namespace detail {

// Members at the root have an empty head and keep their bare name; "cameras[0]" and "zoom" give
// "cameras[0].zoom".
std::string MemberPath(const std::string& head, std::string_view name) {
    if (head.empty()) return std::string(name);
    return head + "." + std::string(name);
}

}  // namespace detail

}  // namespace content
