/*
 * Ties each saved name to its kind, its place and the check that reads it. The checks go through
 * different readers but answer alike: the reader's error when the text fails as a whole, otherwise
 * the first member that did not read, otherwise nothing. SavedRecords holds the one table, and
 * FindSavedRecord searches it, so a new line there reaches both.
 */
#include "app/SavedRecords.h"

#include "app/WindowPlacementRecord.h"
#include "careers/BallCareers.h"
#include "economy/IncrementalHolder.h"
#include "flow/GameData.h"
#include "flow/LevelData.h"
#include "flow/PlayerSettings.h"
#include "flow/SaveManager.h"
#include "flow/UIManager.h"
#include "platform/storage/Json.h"
#include "race/BallDataHolder.h"
#include "race/TrackDataHolder.h"
#include "ranking/LeaderBoardData.h"
#include "ranking/LeaderBoardSave.h"
#include "replay/RaceRecordings.h"

namespace {

// Only the first unread member is named, even when several failed. The empty test guards front().
std::optional<std::string> FirstUnread(const storage::UnreadMembers& unread) {
    if (unread.empty()) return std::nullopt;
    return "member " + unread.front().member + ": " + unread.front().problem;
}

// A save object the game reads afresh from its text (the money holder's, the level counters').
template <class SaveObject>
std::optional<std::string> CheckNew(std::string_view text, const storage::Storage&) {
    // A failed parse gives no object, only an error. A parse that succeeds may still list members
    // it could not read, and those count as a problem here too.
    const auto parsed = storage::FromJson<SaveObject>(text);
    if (!parsed) return parsed.ErrorMessage();
    return FirstUnread(parsed->unreadMembers);
}

// A data asset the game reads its text over (the rank, the game data).
template <class Asset>
std::optional<std::string> CheckOver(std::string_view text, const storage::Storage& storage) {
    // The text is read over a scratch asset that is dropped on return, so checking a record does
    // not write into an asset already in use.
    Asset asset(storage);
    const auto unread = storage::FromJsonOverwrite(text, asset);
    if (!unread) return unread.ErrorMessage();
    return FirstUnread(*unread);
}

std::optional<std::string> CheckPlayerSettings(std::string_view text, const storage::Storage&) {
    PlayerSettings settings;
    const auto unread = PlayerSettings::ReadOver(text, settings);
    if (!unread) return unread.ErrorMessage();
    return FirstUnread(*unread);
}

using Kind = SavedRecord::Kind;
using Place = SavedRecord::Place;

}  // namespace

// Built at the first call and never changed afterwards, so pointers to its entries stay good and
// can be compared. Number entries carry a null check, so a caller must look at the kind before
// calling it.
const std::vector<SavedRecord>& SavedRecords() {
    static const std::vector<SavedRecord> records = {
        {BallDataHolder::kBallCountKey, Kind::Number, Place::Preferences, nullptr},
        {TrackDataHolder::kTrackDataSaveKey, Kind::Number, Place::Preferences, nullptr},
        {UIManager::kFirstStartKey, Kind::Number, Place::Preferences, nullptr},
        {IncrementalHolder::kHelenOpenedKey, Kind::Number, Place::Preferences, nullptr},
        {IncrementalHolder::kGrinderTableIndexKey, Kind::Number, Place::Preferences, nullptr},
        {IncrementalHolder::kSaveKey, Kind::Record, Place::Preferences,
         &CheckNew<IncrementalHolder::IncrementalSaveObject>},
        {LevelData::kSaveKey, Kind::Record, Place::Preferences,
         &CheckNew<LevelData::LevelDataSaveObject>},
        {LeaderBoardSave::kKey, Kind::Record, Place::Preferences, &CheckOver<LeaderBoardData>},
        {BallCareers::kSaveKey, Kind::Record, Place::Preferences,
         &CheckNew<BallCareers::SaveObject>},
        // The count of races recorded, not the recordings: those are the last races seen, kept
        // beside the saves and replaced in turn.
        {RaceRecordings::kCountKey, Kind::Number, Place::Preferences, nullptr},
        {WindowPlacementRecord::kKey, Kind::Record, Place::Preferences,
         &CheckNew<WindowPlacementRecord>},
        {SaveManager::kFileName, Kind::Record, Place::DataFolder, &CheckOver<GameData>},
        {PlayerSettings::kKey, Kind::Record, Place::Preferences, &CheckPlayerSettings},
    };
    return records;
}

// Compares the text of the names, not their addresses, and the match is exact, case included. The
// pointer belongs to the static list and is not the caller's to free.
const SavedRecord* FindSavedRecord(std::string_view name) {
    for (const SavedRecord& record : SavedRecords())
        if (name == record.name) return &record;
    return nullptr;
}
