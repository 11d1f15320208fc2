#pragma once

#include "platform/audio/AudioBackend.h"

namespace engine {
class Engine;
}

namespace audio {

// Plays nothing and keeps nothing: the sound of a headless run, however long it goes on.
class SilentAudioBackend final : public AudioBackend {
public:
    void Play(const Voice&) override {}
    void Update(const Voice&) override {}
    void Stop(const Voice&) override {}
    void SetMasterVolume(float) override {}
    void SetBusGain(Bus, float) override {}
    [[nodiscard]] bool PlaysAloud() const override { return false; }
};

// Installs an audio output that plays to a new silent backend.
void InstallSilentAudio(engine::Engine& engine);

}  // namespace audio
