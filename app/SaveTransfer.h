#pragma once

#include <filesystem>
#include <ostream>

#include "platform/storage/Storage.h"

// --export-save FILE and --import-save FILE: every saved record the game reads (SavedRecords),
// as one versioned JSON document, keyed by the name the game saves each record under. A number
// is a JSON number and a record is the JSON object the game saves:
//
//   {"format": "ballrace saves", "version": 1, "game": "1.0.0",
//    "records": {"BallCount": 3, "TrackDataSave": 2, "FirstStart": 1,
//                "IncrementalSave": {"money": 1200, "incrementalDatas": [...]},
//                "LevelData": {"currentLevel": 7, "currentLevelIndex": 1},
//                "LeaderBoardData": {"playerOrder": 1432},
//                "GameData.txt": {"money": 0}}}
//
// A record the saves do not hold is left out, and an import then leaves the game to make it
// afresh. A later game's new record is a new member of "records"; "version" changes only when a
// record's meaning does. A game refuses a document of a later version, and one that holds a
// record it does not know, rather than drop what it cannot read.
inline constexpr int kSaveFormatVersion = 1;

// Writes the document to the file, whole or not at all, and one line saying so to `out`.
// Fails, with one line to `err` and exit code 1, when the file cannot be written or a record in
// the saves does not read (the game keeps such a record aside at its next start).
[[nodiscard]] int ExportSaves(const storage::Storage& saves, const std::filesystem::path& file,
                              std::ostream& out, std::ostream& err);

// Reads the document, every record with the game's own reader and the ranges its load accepts,
// then keeps the current saves aside ("prefs.sqlite.before-import-N" and
// "GameData.txt.before-import-N" in the data folder, N the first number free) and replaces
// them: the preference store then holds exactly the document's records, in one commit. A file
// that does not read changes nothing: one line to `err` naming the file, the record and what is
// wrong, exit code 2. A save that cannot be kept aside or written is exit code 1.
[[nodiscard]] int ImportSaves(const storage::Storage& saves, const std::filesystem::path& file,
                              std::ostream& out, std::ostream& err);
