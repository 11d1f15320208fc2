/*
 * Installs an audio output over a SilentAudioBackend, so sources find a service and log no missing
 * output.
 */
#include "platform/audio/SilentAudioBackend.h"

#include <memory>

#include "platform/audio/AudioOutput.h"
#include "platform/core/Engine.h"

namespace audio {

void InstallSilentAudio(engine::Engine& engine) {
    engine.AddService(std::make_unique<AudioOutput>(std::make_unique<SilentAudioBackend>()));
}

}  // namespace audio
