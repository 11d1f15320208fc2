#pragma once

#include "services/VibrationType.h"

namespace engine {
class Engine;
}
namespace haptics {
class Haptics;
}

// The game's way to the haptics service.
class Vibration {
public:
    Vibration() = delete;

    // Plays the preset of the same number; None and every value outside the enumeration play
    // the no-haptic preset.
    static void Vibrate(haptics::Haptics& haptics, VibrationType type);
    // Through the engine's haptics service; without one, one log line and nothing else.
    static void Vibrate(engine::Engine& engine, VibrationType type);
};
