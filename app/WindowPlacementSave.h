#pragma once

#include "app/WindowPlacementRecord.h"
#include "platform/storage/Storage.h"
#include "platform/window/Window.h"

// Keeps the window's size and full-screen state between launches, as one JSON record under the
// preference key "WindowPlacement". A fresh install opens the default portrait window, and
// nothing is written until the player changes the window. A text that is no record is kept
// aside under "WindowPlacement.unreadable" with one log line and the default is used; a member
// that does not read (a size too small for the screens to read, or too large for any screen)
// keeps its default, named in one log line.
class WindowPlacementSave {
public:
    static constexpr const char* kKey = WindowPlacementRecord::kKey;

    [[nodiscard]] static window::WindowPlacement Load(const storage::Storage& storage);
    static void Save(const storage::Storage& storage, const window::WindowPlacement& placement);
};
