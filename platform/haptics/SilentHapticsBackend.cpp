/*
 * Gives the engine a haptics service whose backend ignores presets, so callers need no headless
 * case.
 */
#include "platform/haptics/SilentHapticsBackend.h"

#include <memory>

#include "platform/core/Engine.h"
#include "platform/haptics/Haptics.h"

namespace haptics {

void InstallSilentHaptics(engine::Engine& engine) {
    engine.AddService(
        std::make_unique<Haptics>(engine.GetLog(), std::make_unique<SilentHapticsBackend>()));
}

}  // namespace haptics
