/*
 * Builds a clip sample by sample: a swept tone, mixed with noise and scaled by an attack and
 * release envelope. Negative or NaN pitches, times and noise are first turned to 0. The loop then
 * reads Shape at a running phase and moves the phase on afterwards, so the first sample is taken
 * at phase 0.
 */
#include "platform/audio/ClipSynthesizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace audio {

namespace {

// Phase in [0, 1); every shape starts at 0 and rises, so a clip never starts with a click.
float Shape(Waveform waveform, double phase) {
    switch (waveform) {
        case Waveform::Sine:
            return static_cast<float>(std::sin(2.0 * std::numbers::pi * phase));
        case Waveform::Square:
            return phase < 0.5 ? 1.0f : -1.0f;
        case Waveform::Triangle:
            // Climbs to 1 at phase 0.25, falls through 0 at 0.5 to -1 at 0.75, then climbs back to
            // 0.
            if (phase < 0.25) return static_cast<float>(4.0 * phase);
            if (phase < 0.75) return static_cast<float>(2.0 - 4.0 * phase);
            return static_cast<float>(4.0 * phase - 4.0);
        case Waveform::Saw: {
            // The half-cycle shift puts the jump in mid-cycle: phase 0 gives 0, just below 0.5
            // gives nearly 1, and 0.5 gives -1.
            const double shifted = phase + 0.5;
            return static_cast<float>(2.0 * (shifted - std::floor(shifted)) - 1.0);
        }
    }
    return 0.0f;
}

// xorshift32: small, fast and the same on every platform.
class NoiseSource {
public:
    float Next() {
        // The state must start nonzero, since zero would stay zero through these shifts.
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // Dropping 8 bits leaves 24, which a float holds exactly; 0 maps to -1 and 16777215 to 1.
        return static_cast<float>(state_ >> 8) / 8388607.5f - 1.0f;
    }

private:
    uint32_t state_ = 0x9E3779B9u;
};

// NaN and negative values from a hand-edited file become 0 rather than poisoning the samples.
float NonNegative(float value) { return value > 0.0f ? value : 0.0f; }

}  // namespace

AudioClipRef SynthesizeClip(std::string name, const ClipParameters& p) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = p.sampleRate > 0 ? p.sampleRate : 44100;

    const double rate = clip->sampleRate;
    // The cut also bounds memory: 30 seconds at 44100 Hz is 1,323,000 samples.
    const double length = std::min(NonNegative(p.length), kMaxClipSeconds);
    const auto count = static_cast<size_t>(std::llround(length * rate));
    const double attack = NonNegative(p.attack);
    const double release = NonNegative(p.release);
    const float noise = std::clamp(NonNegative(p.noise), 0.0f, 1.0f);
    const double startPitch = NonNegative(p.startPitch);
    const double endPitch = NonNegative(p.endPitch);

    clip->samples.resize(count);
    NoiseSource noiseSource;
    double phase = 0.0;
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        // A clip of one sample would otherwise divide by zero.
        const double progress =
            count > 1 ? static_cast<double>(i) / static_cast<double>(count - 1) : 0.0;
        const double frequency = startPitch + (endPitch - startPitch) * progress;

        const float tone = Shape(p.waveform, phase);
        const float mixed = (1.0f - noise) * tone + noise * noiseSource.Next();
        const double rise = attack > 0.0 ? std::min(1.0, t / attack) : 1.0;
        const double fall = release > 0.0 ? std::min(1.0, (length - t) / release) : 1.0;
        // The smaller ramp wins where attack and release overlap: with length, attack and release
        // all 0.1, the level peaks at 0.5 halfway through.
        clip->samples[i] = mixed * static_cast<float>(std::max(0.0, std::min(rise, fall)));

        // Adding up the phase keeps the wave continuous while the frequency sweeps.
        phase += frequency / rate;
        phase -= std::floor(phase);
    }
    return clip;
}

}  // namespace audio
