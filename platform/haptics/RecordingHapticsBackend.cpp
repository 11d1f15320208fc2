/*
 * Wraps a new recorder in a haptics service and gives that service to the engine.
 */
#include "platform/haptics/RecordingHapticsBackend.h"

#include <memory>

#include "platform/core/Engine.h"
#include "platform/haptics/Haptics.h"

namespace haptics {

RecordingHapticsBackend& InstallRecordingHaptics(engine::Engine& engine) {
    auto backend = std::make_unique<RecordingHapticsBackend>();
    // Taken before the move, which empties the pointer but leaves the recorder in place.
    RecordingHapticsBackend& recorder = *backend;
    engine.AddService(std::make_unique<Haptics>(engine.GetLog(), std::move(backend)));
    return recorder;
}

}  // namespace haptics
