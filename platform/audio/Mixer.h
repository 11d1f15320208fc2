#pragma once

#include <cstdint>
#include <map>
#include <span>

#include "platform/audio/AudioBackend.h"

namespace audio {

// Mixes the playing voices into an output buffer: the heart of a device backend, which calls
// Mix from its audio callback. It takes no lock of its own; a device backend holds its
// device's lock around the calls of both threads.
class Mixer final : public AudioBackend {
public:
    void Play(const Voice& voice) override;
    void Update(const Voice& voice) override;
    void Stop(const Voice& voice) override { voices_.erase(voice.sourceId); }
    void SetMasterVolume(float volume) override { masterVolume_ = volume; }

    // Overwrites `out` (interleaved, `channels` per frame) with the next stretch of sound at
    // `outputRate` frames a second, and moves every voice on. A voice that runs off the end of
    // its clip without looping is dropped.
    void Mix(std::span<float> out, int channels, int outputRate);

    [[nodiscard]] size_t PlayingCount() const { return voices_.size(); }

private:
    struct Playing {
        Voice voice;
        double position = 0.0;  // in clip samples
    };

    std::map<uint64_t, Playing> voices_;
    float masterVolume_ = 1.0f;
};

}  // namespace audio
