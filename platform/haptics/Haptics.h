#pragma once

#include <memory>

#include "platform/haptics/HapticsBackend.h"

namespace engine {
class Log;
}

namespace haptics {

// The presets, numbered as callers pass them.
enum Preset : int {
    kNoHaptic = -1,
    kSelection = 0,
    kSuccess = 1,
    kWarning = 2,
    kFailure = 3,
    kLightImpact = 4,
    kMediumImpact = 5,
    kHeavyImpact = 6,
    kRigidImpact = 7,
    kSoftImpact = 8,
};

// The engine's haptics service: engine.Service<haptics::Haptics>().Play(haptics::kSoftImpact).
class Haptics {
public:
    Haptics(engine::Log& log, std::unique_ptr<HapticsBackend> backend);

    // Plays preset 0 to 8, or kNoHaptic (-1) for none. Any other number is a caller's slip:
    // one log line, and the no-haptic preset plays instead.
    void Play(int preset);

    // The player's switch: while off, no preset reaches the device.
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    [[nodiscard]] bool Enabled() const { return enabled_; }

private:
    engine::Log& log_;
    std::unique_ptr<HapticsBackend> backend_;
    bool enabled_ = true;
};

}  // namespace haptics
