#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Ref.h"
#include "services/Audio.h"

// One sound entry of the audio manager, as authored.
struct Sound {
    Audio name = Audio::Pop;
    audio::AudioClipRef clip;
    float volume = 0.75f;
    // Full width of the random spread, as a share of the base value.
    float volumeVariance = 0.1f;
    float pitch = 1.0f;
    float pitchVariance = 0.1f;
    bool loop = false;
    // Made by the manager when it is created.
    engine::Ref<audio::AudioSource> source;
};
