#pragma once

#include <string>

#include "platform/audio/AudioClip.h"

namespace audio {

enum class Waveform { Sine, Square, Triangle, Saw };

// The few numbers from which a sound effect is made at load time: a tone that sweeps from one
// pitch to another, mixed with some white noise, under a linear attack and release.
struct ClipParameters {
    Waveform waveform = Waveform::Sine;
    float startPitch = 440.0f;  // Hz at the first sample
    float endPitch = 440.0f;    // Hz at the last sample; the sweep between is linear
    float noise = 0.0f;         // share of white noise in the mix, 0 (pure tone) to 1
    float attack = 0.01f;       // seconds from silence to full level
    float release = 0.05f;      // seconds from full level to silence at the end
    float length = 0.25f;       // seconds
    int sampleRate = 44100;
};

// Longest clip made; a longer length in a content file is cut to this.
inline constexpr float kMaxClipSeconds = 30.0f;

// The same parameters always give the same samples: the noise comes from a generator of the
// clip's own, never from the game's shared random generator, so loading sounds cannot change a
// seeded race.
AudioClipRef SynthesizeClip(std::string name, const ClipParameters& parameters);

}  // namespace audio
