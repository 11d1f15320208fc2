/*
 * Puts a sound board and the two components that play through it on one object, or builds nothing
 * for a design without cues.
 */
#include "scenes/SoundRecipes.h"

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "sound/RaceSounds.h"
#include "sound/ScreenSounds.h"
#include "sound/SoundBoard.h"
#include "sound/SoundDesign.h"

void BuildGameSounds(engine::Engine& engine, const SoundDesign& design,
                     engine::Ref<ui::Button> claimButton, const LeaderBoardData& rank) {
    const engine::BuildScope building(engine);
    if (design.cues.empty()) return;
    engine::SceneObject& sounds = engine.CreateObject("GameSounds");
    SoundBoard& board = sounds.AddComponent<SoundBoard>(design);
    // The board has to exist first: this component and the next are both constructed with a
    // reference to it.
    sounds.AddComponent<RaceSounds>(engine::Ref<SoundBoard>(board));
    sounds.AddComponent<ScreenSounds>(engine::Ref<SoundBoard>(board), std::move(claimButton), rank);
}
