/*
 * Turns the window placement into a JSON record and back, through a single preference entry.
 * Loading lays the stored text over the defaults, and saving replaces the whole entry.
 */
#include "app/WindowPlacementSave.h"

#include <string>

#include "app/WindowPlacementRecord.h"
#include "platform/storage/Json.h"
#include "platform/storage/Unreadable.h"

namespace {

WindowPlacementRecord ToRecord(const window::WindowPlacement& placement) {
    // Filled by position, so the order must follow the record's members.
    return {placement.size.x, placement.size.y, placement.fullscreen};
}

}  // namespace

// Reading can also write: a partly read entry is saved again, but not unless
// KeepEntryWithUnreadMembers answers true.
window::WindowPlacement WindowPlacementSave::Load(const storage::Storage& storage) {
    const window::WindowPlacement defaults;
    const std::string text = storage.preferences.GetString(kKey, "");
    if (text.empty()) return defaults;
    // Starts from the defaults because a member that does not read keeps the value already here.
    WindowPlacementRecord record = ToRecord(defaults);
    const auto unread = storage::FromJsonOverwrite(text, record);
    if (!unread) {
        storage::SetAsideUnreadableEntry(storage, kKey, text, unread.ErrorMessage());
        return defaults;
    }
    const window::WindowPlacement loaded{{record.width, record.height}, record.fullscreen};
    // The damaged text stays aside; the entry is written clean from what is in play.
    if (!unread->empty() && storage::KeepEntryWithUnreadMembers(storage, kKey, text, *unread))
        Save(storage, loaded);
    return loaded;
}

void WindowPlacementSave::Save(const storage::Storage& storage,
                               const window::WindowPlacement& placement) {
    storage.preferences.SetString(kKey, storage::ToJson(ToRecord(placement)));
}
