#pragma once

#include <tuple>
#include <vector>

#include "platform/storage/Fields.h"
#include "platform/storage/Storage.h"

// Which tracks of the course the player has unlocked: always a leading run of the entries,
// kept as the position of the last unlocked one ("TrackDataSave" in the preference store).
class TrackDataHolder {
public:
    // The position of the last unlocked track entry.
    static constexpr const char* kTrackDataSaveKey = "TrackDataSave";

    struct TrackData {
        int trackIndex = 0;
        int trackUnlockCost = 0;
        bool trackUnlocked = false;

        static auto Fields() {
            return std::tuple{storage::Field{"trackIndex", &TrackData::trackIndex},
                              storage::Field{"trackUnlockCost", &TrackData::trackUnlockCost},
                              storage::Field{"trackUnlocked", &TrackData::trackUnlocked}};
        }
    };

    explicit TrackDataHolder(const storage::Storage& storage) : _storage(storage) {}

    // Authored, one entry per track in course order; the unlocked flags are rebuilt at loads.
    std::vector<TrackData> trackDataCollection;

    // Rebuilds the unlocked flags from the store.
    void JustLoad();
    // Rebuilds the flags and sends the unlock array to the race manager, which sets up the course.
    void Load();
    void Save();
    [[nodiscard]] bool CanUnlockNextTrack() const;
    void UnlockNextTrack();
    // The track index of the last unlocked entry, or -1 when none is unlocked.
    [[nodiscard]] int LastUnlockedTrackIndex() const;

private:
    void SendTrackData();

    storage::Storage _storage;
};
