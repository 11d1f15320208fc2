/*
 * Builds a set of audio sources for each authored cue on creation, then plays sounds by picking a
 * voice from the cue's set. A sound without a cue keeps an empty slot, so playing it returns
 * nullptr. Each slot remembers where its next search for a voice begins.
 */
#include "sound/SoundBoard.h"

#include <string>

#include "platform/audio/AudioOutput.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace {

// These play on for as long as they are wanted.
bool Loops(GameSound sound) { return sound == GameSound::Music || sound == GameSound::Rolling; }

}  // namespace

void SoundBoard::OnCreate() {
    for (const SoundCue& authored : design_.cues) {
        CueVoices& cue = cues_[static_cast<size_t>(authored.name)];
        if (cue.cue) continue;  // the first of a name holds
        // Points into the design's own list, so that list must outlive the board and not be
        // resized.
        cue.cue = &authored;
        engine::SceneObject& holder =
            GetEngine().CreateObject(std::string(GameSoundName(authored.name)), &GetObject());
        for (int i = 0; i < authored.voices; ++i) {
            auto& source = holder.AddComponent<audio::AudioSource>();
            source.SetClip(authored.clip);
            source.SetLoop(Loops(authored.name));
            source.SetBus(authored.name == GameSound::Music ? audio::Bus::Music
                                                            : audio::Bus::Effects);
            cue.voices.emplace_back(source);
        }
    }
}

// The voices exist only after OnCreate, so the music waits until here.
void SoundBoard::OnStart() { Play(GameSound::Music); }

bool SoundBoard::CanPlay() const {
    return GetEngine().FindService<audio::AudioOutput>() != nullptr;
}

bool SoundBoard::PlaysAloud() const {
    const auto* output = GetEngine().FindService<audio::AudioOutput>();
    return output && output->PlaysAloud();
}

bool SoundBoard::EffectsHeard() const {
    const auto* output = GetEngine().FindService<audio::AudioOutput>();
    return output && output->Heard(audio::Bus::Effects);
}

std::span<const engine::Ref<audio::AudioSource>> SoundBoard::Voices(GameSound sound) const {
    return Of(sound).voices;
}

audio::AudioSource* SoundBoard::Play(GameSound sound, float loudness, float pitch) {
    CueVoices& cue = cues_[static_cast<size_t>(sound)];
    if (!cue.cue || cue.voices.empty() || !CanPlay()) return nullptr;
    // A free voice if there is one, looking from the one after the last played; otherwise that
    // one, the longest playing.
    size_t chosen = cue.next % cue.voices.size();
    // With three voices and `next` at 2, the order is 2, 0, 1; if all are playing, voice 2
    // restarts and `next` becomes 3, which wraps to 0.
    for (size_t i = 0; i < cue.voices.size(); ++i) {
        const size_t at = (cue.next + i) % cue.voices.size();
        if (cue.voices[at] && !cue.voices[at]->IsPlaying()) {
            chosen = at;
            break;
        }
    }
    cue.next = chosen + 1;
    audio::AudioSource* voice = cue.voices[chosen].Get();
    // The chosen voice can be an empty reference; `next` has already moved on, so the following
    // play starts its search at another slot.
    if (!voice) return nullptr;
    // The variance is the full width: 0.1 gives a factor from 0.95 to 1.05 on the pitch asked for.
    const float spread = cue.cue->pitchVariance / 2.0f;
    const float e = spread > 0.0f ? random_.Range(-spread, spread) : 0.0f;
    voice->SetVolume(cue.cue->volume * loudness);
    voice->SetPitch(pitch * (1.0f + e));
    voice->Play();
    return voice;
}
