/*
 * Plays and stops sounds by looking them up in a list whose entries each own a settings record and
 * an audio source. Creation must run first, as it makes the sources. Playing sets volume and pitch
 * afresh each time.
 */
#include "services/AudioManager.h"

#include "platform/audio/AudioOutput.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"

void AudioManager::OnCreate() {
    if (auto* output = GetEngine().FindService<audio::AudioOutput>()) output->SetMasterVolume(1.0f);

    // The first manager created becomes the shared instance; a later one removes its own object.
    if (instance) {
        GetEngine().Destroy(GetObject());
    } else {
        instance = this;
    }

    // Also on a newcomer that was just destroyed: it lives until the end of the frame.
    for (Sound& sound : sounds) {
        auto& source = GetObject().AddComponent<audio::AudioSource>();
        source.SetClip(sound.clip);
        source.SetLoop(sound.loop);
        sound.source = source;
    }
}

Sound* AudioManager::FindSound(Audio sound) {
    // The first match wins, so a duplicate entry is not reached.
    for (Sound& entry : sounds)
        if (entry.name == sound) return &entry;
    Write("Sound: " + AudioName(sound) + " not found!");
    return nullptr;
}

void AudioManager::PlaySound(Audio sound) {
    Sound* entry = FindSound(sound);
    if (!entry) return;
    if (!entry->source) {
        Write("[audio] the " + AudioName(sound) + " entry has no audio source");
        return;
    }
    // The variance is the full width of the spread: volume 0.8 with variance 0.2 plays between
    // 0.72 and 0.88.
    const float d = Rand().Range(-entry->volumeVariance / 2.0f, entry->volumeVariance / 2.0f);
    const float e = Rand().Range(-entry->pitchVariance / 2.0f, entry->pitchVariance / 2.0f);
    entry->source->SetVolume(entry->volume * (1.0f + d));
    entry->source->SetPitch(entry->pitch * (1.0f + e));
    entry->source->Play();
}

void AudioManager::StopSound(Audio sound) {
    Sound* entry = FindSound(sound);
    if (!entry || !entry->source) return;
    entry->source->Stop();
}
