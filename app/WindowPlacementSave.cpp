#include "app/WindowPlacementSave.h"

#include <cstdint>
#include <string>
#include <tuple>

#include "platform/storage/Json.h"
#include "platform/storage/Unreadable.h"

namespace {

// The record as it is written: one member per field, the size in screen points.
struct SavedWindow {
    int32_t width = 0;
    int32_t height = 0;
    bool fullscreen = false;

    // From a window the screens can still be read in to one larger than any screen.
    static constexpr storage::Range<int32_t> kSides{160, 16384};

    static auto Fields() {
        return std::tuple{storage::Field{"width", &SavedWindow::width, kSides},
                          storage::Field{"height", &SavedWindow::height, kSides},
                          storage::Field{"fullscreen", &SavedWindow::fullscreen}};
    }
};

SavedWindow ToRecord(const window::WindowPlacement& placement) {
    return {placement.size.x, placement.size.y, placement.fullscreen};
}

}  // namespace

window::WindowPlacement WindowPlacementSave::Load(const storage::Storage& storage) {
    const window::WindowPlacement defaults;
    const std::string text = storage.preferences.GetString(kKey, "");
    if (text.empty()) return defaults;
    SavedWindow record = ToRecord(defaults);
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
