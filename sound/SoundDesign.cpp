/*
 * Searches the cues in order, so the first of a name wins, as it does when the board builds its
 * voices.
 */
#include "sound/SoundDesign.h"

const SoundCue* SoundDesign::Cue(GameSound sound) const {
    for (const SoundCue& cue : cues)
        if (cue.name == sound) return &cue;
    return nullptr;
}
