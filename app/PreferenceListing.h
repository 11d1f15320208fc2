#pragma once

#include <string>
#include <utility>
#include <vector>

// One preference as the store lists it: its key and its value as text.
using PreferenceEntry = std::pair<std::string, std::string>;

// What --print-prefs prints: one "key = value" line per preference, sorted by key. A value is
// printed as stored, but for line breaks, which are written as \n and \r so that every
// preference stays on its own line.
[[nodiscard]] std::string FormatPreferences(std::vector<PreferenceEntry> entries);
