#pragma once

#include "platform/core/Ref.h"

namespace engine {
class Engine;
}
namespace ui {
class Button;
}
class LeaderBoardData;
struct SoundDesign;

// The game's own sounds in a level scene: the sound board with its voices and music, the race's
// sounds, and the screens' (clicks, coins on `claimButton`, the climb's ticks on `rank`).
// Nothing is built when the design has no cues: the level then sounds only its named effects.
void BuildGameSounds(engine::Engine& engine, const SoundDesign& design,
                     engine::Ref<ui::Button> claimButton, const LeaderBoardData& rank);
