#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace audio {

enum class Waveform { Sine, Square, Triangle, Saw };

// One note of a tune: the layer's waveform at one pitch, under the layer's attack and release.
struct Note {
    float start = 0.0f;    // seconds into the clip
    float length = 0.25f;  // seconds, release included; cut at the layer's end
    float pitch = 440.0f;  // Hz
    float level = 1.0f;    // loudness against the layer's other notes
};

// The few numbers from which a sound effect is made at load time: a tone that sweeps from one
// pitch to another, mixed with some white noise, under a linear attack and release. Or, when
// it has notes, a tune of such tones, each note under the attack and release of its own.
struct ClipParameters {
    Waveform waveform = Waveform::Sine;
    float startPitch = 440.0f;  // Hz at the first sample
    float endPitch = 440.0f;    // Hz at the last sample; the sweep between is linear
    float noise = 0.0f;         // share of white noise in the mix, 0 (pure tone) to 1
    float attack = 0.01f;       // seconds from silence to full level
    float release = 0.05f;      // seconds from full level to silence at the end
    float length = 0.25f;       // seconds
    int sampleRate = 44100;
    // A gentle one-pole filter that softens what lies above this frequency (Hz): a rumble from
    // noise, a mellow tone from a square. 0 leaves the sound as it is. A looped clip filtered
    // so runs on across its seam without a step.
    float lowPass = 0.0f;
    // Scales the whole layer, when several are mixed into one clip.
    float level = 1.0f;
    // When there are any, the layer plays these instead of one sweep over its length.
    std::vector<Note> notes;
};

// Longest clip made; a longer length in a content file is cut to this.
inline constexpr float kMaxClipSeconds = 30.0f;

// The same parameters always give the same samples: the noise comes from a generator of the
// clip's own, never from the game's shared random generator, so loading sounds cannot change a
// seeded race.
AudioClipRef SynthesizeClip(std::string name, const ClipParameters& parameters);

// Several layers summed into one clip as long as the longest, at the first layer's rate: a
// melody over a bass, a click over a thud. A sum that would pass full scale (a chord of loud
// notes) is scaled down to reach it, not cut, so it keeps its shape.
AudioClipRef SynthesizeLayers(std::string name, std::span<const ClipParameters> layers);

}  // namespace audio
