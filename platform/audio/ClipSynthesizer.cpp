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

int RateOf(const ClipParameters& p) { return p.sampleRate > 0 ? p.sampleRate : 44100; }

double LengthOf(const ClipParameters& p) {
    return std::min(NonNegative(p.length), kMaxClipSeconds);
}

size_t SampleCount(double seconds, double rate) {
    return static_cast<size_t>(std::llround(seconds * rate));
}

// One tone from `from` for `count` samples, sweeping linearly from one pitch to the other,
// added into `out` at `level` under the layer's attack and release.
void AddTone(const ClipParameters& p, double startPitch, double endPitch, float level, size_t from,
             size_t count, double rate, NoiseSource& noiseSource, std::vector<float>& out) {
    const double length = static_cast<double>(count) / rate;
    const double attack = NonNegative(p.attack);
    const double release = NonNegative(p.release);
    const float noise = std::clamp(NonNegative(p.noise), 0.0f, 1.0f);
    double phase = 0.0;
    for (size_t i = 0; i < count && from + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double progress =
            count > 1 ? static_cast<double>(i) / static_cast<double>(count - 1) : 0.0;
        const double frequency = startPitch + (endPitch - startPitch) * progress;

        const float tone = Shape(p.waveform, phase);
        const float mixed = (1.0f - noise) * tone + noise * noiseSource.Next();
        const double rise = attack > 0.0 ? std::min(1.0, t / attack) : 1.0;
        const double fall = release > 0.0 ? std::min(1.0, (length - t) / release) : 1.0;
        out[from + i] += level * mixed * static_cast<float>(std::max(0.0, std::min(rise, fall)));

        phase += frequency / rate;
        phase -= std::floor(phase);
    }
}

// A one-pole low-pass: each sample moves part of the way from the last towards its own value.
// It starts from where a first pass over the clip ends, as if the clip had just played: a clip
// that loops then runs on across its seam without a step.
void LowPass(std::vector<float>& samples, double cutoff, double rate) {
    if (!(cutoff > 0.0) || samples.empty()) return;
    const auto share = static_cast<float>(1.0 - std::exp(-2.0 * std::numbers::pi * cutoff / rate));
    float state = 0.0f;
    for (float s : samples) state += share * (s - state);
    for (float& s : samples) {
        state += share * (s - state);
        s = state;
    }
}

// The layer's own samples, as long as its length, at `rate`.
std::vector<float> RenderLayer(const ClipParameters& p, double rate) {
    std::vector<float> samples(SampleCount(LengthOf(p), rate), 0.0f);
    NoiseSource noiseSource;
    const float level = std::isfinite(p.level) ? p.level : 0.0f;
    if (p.notes.empty()) {
        AddTone(p, NonNegative(p.startPitch), NonNegative(p.endPitch), level, 0, samples.size(),
                rate, noiseSource, samples);
    } else {
        for (const Note& note : p.notes) {
            const double start = NonNegative(note.start);
            if (start >= LengthOf(p)) continue;
            const double pitch = NonNegative(note.pitch);
            AddTone(p, pitch, pitch, level * NonNegative(note.level), SampleCount(start, rate),
                    SampleCount(NonNegative(note.length), rate), rate, noiseSource, samples);
        }
    }
    LowPass(samples, NonNegative(p.lowPass), rate);
    return samples;
}

}  // namespace

AudioClipRef SynthesizeClip(std::string name, const ClipParameters& parameters) {
    return SynthesizeLayers(std::move(name), std::span(&parameters, 1));
}

AudioClipRef SynthesizeLayers(std::string name, std::span<const ClipParameters> layers) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = layers.empty() ? 44100 : RateOf(layers.front());
    const double rate = clip->sampleRate;
    for (const ClipParameters& layer : layers) {
        const std::vector<float> samples = RenderLayer(layer, rate);
        if (samples.size() > clip->samples.size()) clip->samples.resize(samples.size(), 0.0f);
        for (size_t i = 0; i < samples.size(); ++i) clip->samples[i] += samples[i];
    }
    // Scaled rather than cut, so a loud chord keeps its shape.
    float peak = 0.0f;
    for (float s : clip->samples) peak = std::max(peak, std::fabs(s));
    if (peak > 1.0f)
        for (float& s : clip->samples) s /= peak;
    return clip;
}

}  // namespace audio
