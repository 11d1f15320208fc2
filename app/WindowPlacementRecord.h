#pragma once

#include <cstdint>
#include <tuple>

#include "platform/storage/Fields.h"

// The window's size and full-screen state as the preference "WindowPlacement" holds them: one
// member per field, the size in screen points.
struct WindowPlacementRecord {
    static constexpr const char* kKey = "WindowPlacement";

    int32_t width = 0;
    int32_t height = 0;
    bool fullscreen = false;

    // From a window the screens can still be read in to one larger than any screen.
    static constexpr storage::Range<int32_t> kSides{160, 16384};

    static auto Fields() {
        return std::tuple{storage::Field{"width", &WindowPlacementRecord::width, kSides},
                          storage::Field{"height", &WindowPlacementRecord::height, kSides},
                          storage::Field{"fullscreen", &WindowPlacementRecord::fullscreen}};
    }
};
