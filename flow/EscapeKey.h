#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class BetManager;
namespace ui {
class Button;
}

// Escape in a level scene, as a desktop player expects it: it closes the open bet board, as
// its close button does, and only on the start screen, with nothing open, does it end the
// game. During a race, on the level-end panel and on the ranking board it does nothing, so a
// stray key never costs the player a race's unclaimed earnings.
class EscapeKey : public engine::Behaviour {
public:
    engine::Ref<ui::Button> startButton;
    engine::Ref<BetManager> betManager;

protected:
    void OnCreate() override;
    void OnFrame() override;
};
