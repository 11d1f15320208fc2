#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Random.h"
#include "platform/core/Ref.h"
#include "sound/SoundDesign.h"

// Plays the game's own sounds, each cue on voices of its own (audio sources on a child object
// named after the cue), and the music loop from the level's first frame.
//
// Its pitch spread comes from a generator of its own, never from the game's shared one, so no
// sound can change a seeded race. Without an audio output it plays nothing and says nothing.
class SoundBoard : public engine::Behaviour {
public:
    explicit SoundBoard(const SoundDesign& design) : design_(design) {}

    // Plays the cue at `loudness` (0 to 1) of its volume and `pitch` times its pitch, spread by
    // its variance. The voice it plays on, or nullptr when the cue is silent.
    audio::AudioSource* Play(GameSound sound, float loudness = 1.0f, float pitch = 1.0f);
    // The voices of a cue (none when the content has no such cue), for a sound that is steered
    // while it plays.
    [[nodiscard]] std::span<const engine::Ref<audio::AudioSource>> Voices(GameSound sound) const;
    [[nodiscard]] const SoundDesign& Design() const { return design_; }
    // Whether anything can be heard: without an audio output every cue is silent.
    [[nodiscard]] bool CanPlay() const;
    // Whether what it plays reaches anyone: a headless run's silent output plays nothing aloud.
    [[nodiscard]] bool PlaysAloud() const;
    // Whether its effects can be heard right now: they play aloud, and the player's levels
    // leave their bus some volume (not muted, not held by a pause, not turned to nothing).
    [[nodiscard]] bool EffectsHeard() const;

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    struct CueVoices {
        const SoundCue* cue = nullptr;
        std::vector<engine::Ref<audio::AudioSource>> voices;
        size_t next = 0;
    };

    [[nodiscard]] const CueVoices& Of(GameSound sound) const {
        return cues_[static_cast<size_t>(sound)];
    }

    const SoundDesign& design_;
    std::array<CueVoices, kGameSounds.size()> cues_{};
    engine::Random random_{0x50D0B0A4};
};
