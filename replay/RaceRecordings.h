#pragma once

#include <memory>
#include <string>

#include "platform/storage/Storage.h"
#include "replay/RaceRecording.h"

// The races kept to be watched again: the last kKept, one file each in the data folder
// ("race-00.replay" to "race-19.replay", reused in turn), and the count of races kept so far
// under "RacesRecorded" in the preference store, which names the newest. A file that does not
// read is kept aside with one log line, and nothing of it is played.
class RaceRecordings {
public:
    static constexpr int kKept = 20;
    static constexpr const char* kCountKey = "RacesRecorded";

    // The saves outlive the recordings.
    explicit RaceRecordings(const storage::Storage& storage) : storage_(storage) {}

    [[nodiscard]] static std::string FileName(int slot);

    // Writes the race, whole, over the oldest kept, and makes it the newest. It stays the
    // newest in memory even when the file could not be written.
    void Keep(RaceRecording recording);
    // The newest race kept; read from its file at the first call of a run. Null when none is
    // kept or its file does not read.
    [[nodiscard]] std::shared_ptr<const RaceRecording> Newest();

private:
    storage::Storage storage_;
    std::shared_ptr<const RaceRecording> newest_;
    bool looked_ = false;
};
