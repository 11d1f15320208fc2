/*
 * Holds the ball tallies in a map and mirrors it to one JSON preference entry. Load replaces the
 * map, AddRace merges a race into it, and Of and Line only read. Save writes the whole map over
 * the entry, so Load has to come before the first AddRace or the earlier records are lost.
 */
#include "careers/BallCareers.h"

#include "platform/storage/Json.h"
#include "platform/storage/Unreadable.h"

void BallCareers::Load() {
    careers_.clear();
    const std::string text = storage_.preferences.GetString(kSaveKey, "");
    // No race has ended yet: the first one writes the entry.
    if (text.empty()) return;
    const auto saved = storage::FromJson<SaveObject>(text);
    if (!saved) {
        // The map stays empty, so the next AddRace starts the entry afresh.
        storage::SetAsideUnreadableEntry(storage_, kSaveKey, text, saved.ErrorMessage());
        return;
    }
    for (const Career& career : saved->record.balls) {
        // A ball listed twice keeps its first record.
        if (careers_.count(career.ballIndex)) continue;
        BallRecord& record = careers_[career.ballIndex];
        record.races = career.races;
        record.wins = career.wins;
        record.topThree = career.topThree;
        record.lavaLosses = career.lavaLosses;
    }
    // Saving rewrites the entry from the parsed values alone, so it waits until the helper has
    // returned true.
    if (!saved->unreadMembers.empty() &&
        storage::KeepEntryWithUnreadMembers(storage_, kSaveKey, text, saved->unreadMembers)) {
        Save();
    }
}

void BallCareers::AddRace(const std::map<int, BallRecord>& race) {
    if (race.empty()) return;
    // A ball's first race starts from the zero record that operator[] inserts.
    for (const auto& [ballIndex, record] : race) careers_[ballIndex] += record;
    Save();
}

BallRecord BallCareers::Of(int ballIndex) const {
    const auto found = careers_.find(ballIndex);
    // Uses find, so asking about an unraced ball adds no record to the save.
    return found == careers_.end() ? BallRecord{} : found->second;
}

std::string BallCareers::Line(int ballIndex) const {
    const BallRecord record = Of(ballIndex);
    if (record.races == 0) return "No races yet";
    return std::to_string(record.wins) + (record.wins == 1 ? " win in " : " wins in ") +
           std::to_string(record.races);
}

void BallCareers::Save() {
    SaveObject save;
    save.balls.reserve(careers_.size());
    for (const auto& [ballIndex, record] : careers_)
        save.balls.push_back(
            {ballIndex, record.races, record.wins, record.topThree, record.lavaLosses});
    storage_.preferences.SetString(kSaveKey, storage::ToJson(save));
}
