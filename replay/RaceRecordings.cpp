#include "replay/RaceRecordings.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/core/Numbers.h"
#include "platform/storage/Unreadable.h"

std::string RaceRecordings::FileName(int slot) {
    char name[32];
    std::snprintf(name, sizeof name, "race-%02d.replay", slot);
    return name;
}

void RaceRecordings::Keep(RaceRecording recording) {
    const int32_t kept = std::max(0, storage_.preferences.GetInt(kCountKey, 0));
    recording.sequence = engine::SaturatingAdd(kept, 1);
    // The count names the newest file only once the file is whole: a game killed in between
    // comes back to the race kept before, and the next race is written over the same file.
    if (storage_.folder.WriteAllText(FileName(kept % kKept), recording.Bytes()))
        storage_.preferences.SetInt(kCountKey, recording.sequence);
    newest_ = std::make_shared<const RaceRecording>(std::move(recording));
    looked_ = true;
}

std::shared_ptr<const RaceRecording> RaceRecordings::Newest() {
    if (looked_) return newest_;
    looked_ = true;
    const int32_t kept = storage_.preferences.GetInt(kCountKey, 0);
    if (kept <= 0) return nullptr;
    const std::string name = FileName((kept - 1) % kKept);
    // A file the player deleted leaves nothing to play, and nothing to say.
    if (!storage_.folder.Exists(name)) return nullptr;
    const std::optional<std::string> bytes = storage_.folder.ReadAllText(name);
    if (!bytes) return nullptr;
    storage::Result<RaceRecording> read = RaceRecording::FromBytes(*bytes);
    if (!read) {
        storage::SetAsideUnreadableFile(storage_, name, read.ErrorMessage());
        return nullptr;
    }
    newest_ = std::make_shared<const RaceRecording>(std::move(*read));
    return newest_;
}
