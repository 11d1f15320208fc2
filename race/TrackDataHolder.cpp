/*
 * Turns one stored number into the unlocked flags of the track entries and back. The loads rebuild
 * the flags from the store, Load also sends them on to the race manager, and UnlockNextTrack sets
 * one more flag and saves at once.
 */
#include "race/TrackDataHolder.h"

#include <algorithm>

#include "platform/core/Ref.h"
#include "race/TrackManager.h"

void TrackDataHolder::JustLoad() {
    for (TrackData& entry : trackDataCollection) entry.trackUnlocked = false;
    // The first track is unlocked from the start, so a stored position below 0 (damaged: the
    // game never stores one) reads as 0 and the race still has a finish line. One past the end
    // unlocks everything.
    const int lastUnlocked = std::max(0, _storage.preferences.GetInt(kTrackDataSaveKey, 0));
    // A stored 2 with five entries unlocks positions 0, 1 and 2; the size check stops a stored 9
    // at the last entry.
    for (int i = 0; i <= lastUnlocked && i < static_cast<int>(trackDataCollection.size()); ++i)
        trackDataCollection[static_cast<size_t>(i)].trackUnlocked = true;
}

void TrackDataHolder::Load() {
    JustLoad();
    SendTrackData();
}

void TrackDataHolder::SendTrackData() {
    std::vector<int> trackIndexes;
    trackIndexes.reserve(trackDataCollection.size());
    // Locked entries keep their place as -1, so the array is as long as the collection.
    for (const TrackData& entry : trackDataCollection)
        trackIndexes.push_back(entry.trackUnlocked ? entry.trackIndex : -1);
    engine::CallThrough(_storage.log, TrackManager::Instance, &TrackManager::ReceiveTrackData,
                        trackIndexes);
}

void TrackDataHolder::Save() {
    int lastUnlocked = -1;
    // Stores the position in the collection, not the entry's trackIndex, because JustLoad counts
    // positions.
    for (size_t i = 0; i < trackDataCollection.size(); ++i)
        if (trackDataCollection[i].trackUnlocked) lastUnlocked = static_cast<int>(i);
    _storage.preferences.SetInt(kTrackDataSaveKey, lastUnlocked);
}

bool TrackDataHolder::CanUnlockNextTrack() const {
    for (const TrackData& entry : trackDataCollection)
        if (!entry.trackUnlocked) return true;
    return false;
}

void TrackDataHolder::UnlockNextTrack() {
    for (TrackData& entry : trackDataCollection) {
        // Taking the first locked entry keeps the unlocked ones a leading run, which a single
        // stored position can describe.
        if (!entry.trackUnlocked) {
            entry.trackUnlocked = true;
            Save();
            return;
        }
    }
}

int TrackDataHolder::LastUnlockedTrackIndex() const {
    int trackIndex = -1;
    for (const TrackData& entry : trackDataCollection)
        if (entry.trackUnlocked) trackIndex = entry.trackIndex;
    return trackIndex;
}
