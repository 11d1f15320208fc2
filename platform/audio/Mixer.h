#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <span>

#include "platform/audio/AudioBackend.h"

namespace audio {

// Mixes the playing voices into an output buffer: the heart of a device backend, which calls
// Mix from its audio callback. It takes no lock of its own; a device backend holds its
// device's lock around the calls of both threads.
//
// A voice starts at its level at once, so an attack keeps its edge; a change of level after
// that (a volume set every frame, a bus muted) glides there over a few milliseconds rather than
// stepping, which would click.
class Mixer final : public AudioBackend {
public:
    // How long a change of level takes to arrive.
    static constexpr double kGlideSeconds = 0.01;

    void Play(const Voice& voice) override;
    void Update(const Voice& voice) override;
    void Stop(const Voice& voice) override { voices_.erase(voice.sourceId); }
    void SetMasterVolume(float volume) override { masterVolume_ = volume; }
    void SetBusGain(Bus bus, float gain) override { busGains_[static_cast<size_t>(bus)] = gain; }

    // Overwrites `out` (interleaved, `channels` per frame) with the next stretch of sound at
    // `outputRate` frames a second, and moves every voice on. A voice that runs off the end of
    // its clip without looping is dropped. The sum is cut to [-1, 1].
    void Mix(std::span<float> out, int channels, int outputRate);

    [[nodiscard]] size_t PlayingCount() const { return voices_.size(); }

    // The loudest sum mixed so far, before the cut to [-1, 1], and how many samples the cut
    // changed: how a mix is checked for clipping.
    [[nodiscard]] float Peak() const { return peak_; }
    [[nodiscard]] uint64_t ClippedSamples() const { return clipped_; }

private:
    struct Playing {
        Voice voice;
        double position = 0.0;  // in clip samples
        float gain = 0.0f;      // the level applied now, on its way to the voice's target
    };

    [[nodiscard]] float TargetGain(const Voice& voice) const;

    std::map<uint64_t, Playing> voices_;
    float masterVolume_ = 1.0f;
    std::array<float, kBusCount> busGains_{1.0f, 1.0f};
    float peak_ = 0.0f;
    uint64_t clipped_ = 0;
};

}  // namespace audio
