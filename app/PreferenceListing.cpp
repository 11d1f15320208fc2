/*
 * Renders preferences as sorted text, passing keys as well as values through OnOneLine so that
 * neither can break a line.
 */
#include "app/PreferenceListing.h"

#include <algorithm>

namespace {

std::string OnOneLine(const std::string& text) {
    std::string line;
    // Only a starting size: each line break becomes two characters, so the result can grow past
    // it.
    line.reserve(text.size());
    for (char c : text) {
        if (c == '\n') {
            line += "\\n";
        } else if (c == '\r') {
            line += "\\r";
        } else {
            line += c;
        }
    }
    return line;
}

}  // namespace

std::string FormatPreferences(std::vector<PreferenceEntry> entries) {
    // Keys compare byte by byte, so capitals come before small letters: "Zoo" precedes "ant". The
    // list is the function's own copy, and the caller's order is untouched.
    std::sort(entries.begin(), entries.end(),
              [](const PreferenceEntry& a, const PreferenceEntry& b) { return a.first < b.first; });
    std::string text;
    for (const auto& [key, value] : entries)
        text += OnOneLine(key) + " = " + OnOneLine(value) + "\n";
    return text;
}
