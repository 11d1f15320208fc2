#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "platform/storage/Fields.h"

// The game's own sounds as "sounds.json" authors them, beside the named effects: each made by
// the synthesiser from layers of tones or tunes, and how the race's hits and rolling play them.

// One note of a tune: "C4", "F#5", "Bb3" (A4 is 440 Hz).
struct NoteContent {
    float at = 0.0f;  // seconds into the clip
    float length = 0.25f;
    std::string note = "A4";
    float level = 1.0f;

    static auto Fields() {
        using R = NoteContent;
        return std::tuple{storage::Field{"at", &R::at}, storage::Field{"length", &R::length},
                          storage::Field{"note", &R::note}, storage::Field{"level", &R::level}};
    }
};

// A tone sweeping from one pitch to another over its length, with some noise, an attack and a
// release: what the synthesiser makes a named effect's clip, or a layer of a cue, from.
struct ToneContent {
    // "Sine", "Square", "Triangle" or "Saw".
    std::string waveform = "Sine";
    float startPitch = 440.0f;
    float endPitch = 440.0f;
    float noise = 0.0f;
    float attack = 0.01f;
    float release = 0.05f;
    float length = 0.25f;

    static auto Fields() {
        using R = ToneContent;
        return std::tuple{
            storage::Field{"waveform", &R::waveform}, storage::Field{"startPitch", &R::startPitch},
            storage::Field{"endPitch", &R::endPitch}, storage::Field{"noise", &R::noise},
            storage::Field{"attack", &R::attack},     storage::Field{"release", &R::release},
            storage::Field{"length", &R::length}};
    }
};

// One layer of a clip: a tone, or, with notes, a tune of such tones; a low-pass, a level.
struct SoundLayerContent : ToneContent {
    // Hz; 0 for none.
    float lowPass = 0.0f;
    float level = 1.0f;
    std::vector<NoteContent> notes;

    static auto Fields() {
        using R = SoundLayerContent;
        return std::tuple_cat(
            ToneContent::Fields(),
            std::tuple{storage::Field{"lowPass", &R::lowPass}, storage::Field{"level", &R::level},
                       storage::Field{"notes", &R::notes}});
    }
};

// One of the game's own sounds.
struct CueContent {
    // "Countdown", "Release", "Impact", "Rolling", "Lava", "Finish", "Winner", "Coins",
    // "RankTick", "Click" or "Music".
    std::string name;
    std::vector<SoundLayerContent> layers;
    float volume = 0.5f;
    float pitchVariance = 0.0f;
    // How many may sound at once.
    int32_t voices = 1;

    static auto Fields() {
        using R = CueContent;
        return std::tuple{storage::Field{"name", &R::name}, storage::Field{"layers", &R::layers},
                          storage::Field{"volume", &R::volume},
                          storage::Field{"pitchVariance", &R::pitchVariance},
                          storage::Field{"voices", &R::voices}};
    }
};

struct ImpactContent {
    float softestImpulse = 40.0f;
    float hardestImpulse = 600.0f;
    float ballPitchSpread = 0.3f;
    float perBallGap = 0.06f;

    static auto Fields() {
        using R = ImpactContent;
        return std::tuple{storage::Field{"softestImpulse", &R::softestImpulse},
                          storage::Field{"hardestImpulse", &R::hardestImpulse},
                          storage::Field{"ballPitchSpread", &R::ballPitchSpread},
                          storage::Field{"perBallGap", &R::perBallGap}};
    }
};

struct RollingContent {
    float quietestSpeed = 0.5f;
    float fullSpeed = 12.0f;
    float lowPitch = 0.7f;
    float highPitch = 1.3f;

    static auto Fields() {
        using R = RollingContent;
        return std::tuple{storage::Field{"quietestSpeed", &R::quietestSpeed},
                          storage::Field{"fullSpeed", &R::fullSpeed},
                          storage::Field{"lowPitch", &R::lowPitch},
                          storage::Field{"highPitch", &R::highPitch}};
    }
};
