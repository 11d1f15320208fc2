/*
 * Checks the preset's number before the switch, so a bad one is logged even while haptics are off.
 */
#include "platform/haptics/Haptics.h"

#include <string>

#include "platform/core/Log.h"

namespace haptics {

Haptics::Haptics(engine::Log& log, std::unique_ptr<HapticsBackend> backend)
    : log_(log), backend_(std::move(backend)) {}

void Haptics::Play(int preset) {
    if (preset < kNoHaptic || preset > kSoftImpact) {
        log_.Write("[haptics] no preset " + std::to_string(preset) + ": none played");
        preset = kNoHaptic;
    }
    // kNoHaptic is passed on too.
    if (backend_ && enabled_) backend_->Play(preset);
}

}  // namespace haptics
