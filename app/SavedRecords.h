#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/Storage.h"

// Every record the game saves, under the name the game saves it by: whole numbers and JSON
// records in the preference store, JSON records in files of the data folder. Each record comes
// with the game's own reader of it and the ranges its load accepts, so that a value from
// elsewhere (an imported save) is taken only when the game would read it whole. A record that a
// later part of the game saves (careers, settings) joins this list, and with it every export
// and import.
struct SavedRecord {
    enum class Kind { Number, Record };
    enum class Place { Preferences, DataFolder };

    // The preference key, or the file's name in the data folder.
    const char* name;
    Kind kind;
    Place place;
    // A record's text read as the game reads it: the problem, naming the first member that
    // does not read or lies outside its range, or nothing when the whole text reads. Numbers
    // have none: any 32-bit number reads.
    std::optional<std::string> (*check)(std::string_view text, const storage::Storage& storage);
};

[[nodiscard]] const std::vector<SavedRecord>& SavedRecords();
// Nullptr for a name the game saves nothing under.
[[nodiscard]] const SavedRecord* FindSavedRecord(std::string_view name);
