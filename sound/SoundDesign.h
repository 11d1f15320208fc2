#pragma once

#include <vector>

#include "platform/audio/AudioClip.h"
#include "sound/GameSound.h"

// One of the game's sounds as authored: its clip, how loud it plays, how much its pitch varies
// from one play to the next, and how many of it may sound at once.
struct SoundCue {
    GameSound name = GameSound::Click;
    audio::AudioClipRef clip;
    float volume = 0.5f;
    // Full width of the random spread, as a share of the pitch asked for.
    float pitchVariance = 0.0f;
    // A play when all are sounding takes over the one started longest ago.
    int voices = 1;
};

// How hits of the balls sound: a hit softer than `softestImpulse` makes no sound, one of
// `hardestImpulse` or more plays at the cue's full volume, and one between at the square root of
// its share of the hardest. Each ball has a pitch of its own, up
// to half of `ballPitchSpread` above or below the cue's, and sounds at most once every
// `perBallGap` seconds.
struct ImpactSound {
    float softestImpulse = 40.0f;
    float hardestImpulse = 600.0f;
    float ballPitchSpread = 0.3f;
    float perBallGap = 0.06f;
};

// How rolling sounds: the fastest balls on the course, one to each of the cue's voices; a ball
// slower than `quietestSpeed` (units a second) or in the air is silent, one at `fullSpeed` or
// faster plays at the cue's full volume, and the pitch rises from `lowPitch` to `highPitch`
// between the two.
struct RollingSound {
    float quietestSpeed = 0.5f;
    float fullSpeed = 12.0f;
    float lowPitch = 0.7f;
    float highPitch = 1.3f;
};

// Every sound of the game's own, made from the content once, shared by the scenes.
struct SoundDesign {
    std::vector<SoundCue> cues;
    ImpactSound impacts;
    RollingSound rolling;

    // The cue of that name, or nullptr when the content has none: that moment is silent.
    [[nodiscard]] const SoundCue* Cue(GameSound sound) const;
};
