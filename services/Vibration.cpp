#include "services/Vibration.h"

#include <cstdint>

#include "platform/core/Engine.h"
#include "platform/haptics/Haptics.h"

void Vibration::Vibrate(haptics::Haptics& haptics, VibrationType type) {
    // Read as unsigned, a negative value is huge, so one comparison sends it to "none" too.
    const auto number = static_cast<uint32_t>(type);
    haptics.Play(number < 9u ? static_cast<int>(number) : haptics::kNoHaptic);
}

void Vibration::Vibrate(engine::Engine& engine, VibrationType type) {
    engine.CallService<haptics::Haptics>(
        [type](haptics::Haptics& haptics) { Vibrate(haptics, type); });
}
