#pragma once

#include <cstdint>

// The haptic kinds the game asks for; Selection to SoftImpact match the haptics presets 0 to 8.
enum class VibrationType : int32_t {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8,
    None = 9,
};
