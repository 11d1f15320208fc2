#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/Mixer.h"

namespace engine {
class Engine;
class Log;
}  // namespace engine

namespace audio {

// Plays the sources through the machine's sound device: a mixer fed from SDL's audio thread,
// its calls from both threads under the device's lock. Without a device (none there, or SDL's
// audio cannot start) it is silent: one log line when it opens, and every call a no-op.
class SdlAudioDevice final : public AudioBackend {
public:
    explicit SdlAudioDevice(engine::Log& log);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    void Play(const Voice& voice) override;
    void Update(const Voice& voice) override;
    void Stop(const Voice& voice) override;
    void SetMasterVolume(float volume) override;
    void SetBusGain(Bus bus, float gain) override;

    [[nodiscard]] bool HasDevice() const { return device_ != 0; }
    [[nodiscard]] int OutputRate() const { return rate_; }
    // Voices the mixer is playing now.
    [[nodiscard]] size_t PlayingCount();

private:
    static void Fill(void* self, uint8_t* stream, int bytes);
    template <class Call>
    void Locked(Call&& call);

    Mixer mixer_;
    uint32_t device_ = 0;
    int rate_ = 0;
    int channels_ = 0;
    bool subsystemStarted_ = false;
};

// Installs the engine's audio output over the sound device and returns the device.
SdlAudioDevice& InstallSdlAudio(engine::Engine& engine);

}  // namespace audio
