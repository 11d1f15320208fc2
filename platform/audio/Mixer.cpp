/*
 * Sums the playing voices into one float buffer, resampling each clip to the output rate. Play
 * stores a copy of the voice under its source id, Update changes that copy, and Mix carries its
 * position and gain on from one buffer to the next. Targets are worked out in Mix, so a new master
 * or bus level reaches voices already playing.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace audio {

float Mixer::TargetGain(const Voice& voice) const {
    return voice.volume * masterVolume_ * busGains_[static_cast<size_t>(voice.bus)];
}

// A source has one entry, so playing it again restarts it. A clip without samples never gets in,
// which lets Mix index samples unchecked.
void Mixer::Play(const Voice& voice) {
    if (!voice.clip || voice.clip->samples.empty()) {
        voices_.erase(voice.sourceId);
        return;
    }
    voices_[voice.sourceId] = Playing{voice, 0.0, TargetGain(voice)};
}

// Clip, bus and position stay as they are, and an id no longer playing is ignored.
void Mixer::Update(const Voice& voice) {
    auto it = voices_.find(voice.sourceId);
    if (it == voices_.end()) return;
    it->second.voice.volume = voice.volume;
    it->second.voice.pitch = voice.pitch;
    it->second.voice.loop = voice.loop;
}

void Mixer::Mix(std::span<float> out, int channels, int outputRate) {
    std::fill(out.begin(), out.end(), 0.0f);
    if (channels <= 0 || outputRate <= 0) return;
    const size_t frames = out.size() / static_cast<size_t>(channels);
    const auto glideStep = static_cast<float>(1.0 / (kGlideSeconds * outputRate));

    for (auto it = voices_.begin(); it != voices_.end();) {
        Playing& p = it->second;
        const std::vector<float>& samples = p.voice.clip->samples;
        const double count = static_cast<double>(samples.size());
        // A 22050 Hz clip at pitch 1 moves 0.5 samples per frame at 44100 Hz. A negative pitch
        // counts as 0, so the index never drops below zero.
        const double step = std::max(0.0f, p.voice.pitch) * p.voice.clip->sampleRate / outputRate;
        const float target = TargetGain(p.voice);
        bool ended = false;

        for (size_t f = 0; f < frames; ++f) {
            if (p.gain != target)
                p.gain = p.gain < target ? std::min(target, p.gain + glideStep)
                                         : std::max(target, p.gain - glideStep);
            // Linear interpolation between neighbouring samples; a loop reads across its seam.
            const auto index = static_cast<size_t>(p.position);
            const float frac = static_cast<float>(p.position - static_cast<double>(index));
            const float a = samples[index];
            const float b = index + 1 < samples.size() ? samples[index + 1]
                                                       : (p.voice.loop ? samples[0] : 0.0f);
            const float value = (a + (b - a) * frac) * p.gain;
            for (int c = 0; c < channels; ++c) out[f * channels + c] += value;

            p.position += step;
            if (p.position >= count) {
                if (!p.voice.loop) {
                    ended = true;
                    break;
                }
                // One step can pass the end by more than a clip: 10.5 in 4 samples becomes 2.5.
                p.position = std::fmod(p.position, count);
            }
        }
        it = ended ? voices_.erase(it) : std::next(it);
    }
    for (float& s : out) {
        const float level = std::fabs(s);
        peak_ = std::max(peak_, level);
        if (level > 1.0f) {
            ++clipped_;
            s = std::clamp(s, -1.0f, 1.0f);
        }
    }
}

}  // namespace audio
