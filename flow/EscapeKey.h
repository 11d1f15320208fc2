#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

class BetManager;
namespace ui {
class Button;
}

// Escape in a level scene, as a desktop player expects it: it closes the open settings panel
// or bet board, as their close buttons do, and only on the start screen, with nothing open,
// does it end the game. During a race, on the level-end panel and on the ranking board it does
// nothing else, so a stray key never costs the player a race's unclaimed earnings. It hears
// the key while the game is paused too.
class EscapeKey : public engine::Behaviour {
public:
    EscapeKey() { RunWhilePaused(); }

    engine::Ref<ui::Button> startButton;
    engine::Ref<BetManager> betManager;
    // The settings panel and its close button, when the scene has them.
    engine::Ref<engine::SceneObject> settingsPanel;
    engine::Ref<ui::Button> settingsCloseButton;

protected:
    void OnCreate() override;
    void OnFrame() override;
};
