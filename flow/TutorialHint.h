#pragma once

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"

// The words of the tutorial panels, fitted to what the player can do while they show: the first
// race after installation offers only the start button, later pauses the bets beside it; once
// the start button is gone a race starts, and from the release on (when the camera may follow
// another ball) it runs. It sits on an object of its own that stays active, so it has started,
// and has written the words, before the first frame of the level is drawn.
class TutorialHint : public engine::Behaviour {
public:
    // Set by the scene.
    std::vector<engine::Ref<ui::Text>> hintTexts;
    engine::Ref<engine::SceneObject> startButton;
    engine::Ref<engine::SceneObject> betBoard;
    // The authored words for each moment.
    std::string startHint;
    std::string betsHint;
    std::string waitHint;
    std::string raceHint;

    // The words for the moment as the screen shows it now.
    [[nodiscard]] const std::string& CurrentHint() const;

protected:
    // After the frame's starts and clicks, before it is drawn: no frame shows the words of
    // another moment.
    void OnFrame() override;
};
