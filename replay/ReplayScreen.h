#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "replay/RaceRecording.h"

class RacePlayback;
class RaceRecordings;

// The replay on the level screen. Between races a Replay button beside the bets plays the last
// race of this level again; while it plays, the level's own controls give way to the replay's:
// its title, the speed (1x or 2x), a word when the photo finish slows it down, and Close.
// When it ends the level's controls come back as they were.
class ReplayScreen final : public engine::Behaviour {
public:
    // Without recordings it offers no button and plays only what it is handed.
    explicit ReplayScreen(RaceRecordings* recordings) : recordings_(recordings) {}

    // Set by the scene.
    engine::Ref<RacePlayback> playback;
    engine::Ref<ui::Button> replayButton;
    engine::Ref<engine::SceneObject> overlay;
    engine::Ref<ui::Text> titleText;
    engine::Ref<ui::Text> slowMotionText;
    engine::Ref<ui::Button> speedButton;
    engine::Ref<ui::Button> closeButton;
    // The button shows with the start button, never over the open bet panel.
    engine::Ref<engine::SceneObject> startButton;
    engine::Ref<engine::SceneObject> betPanel;
    // What gives way while a race plays again.
    std::vector<engine::Ref<engine::SceneObject>> levelControls;

    // Plays the race with the replay's controls; `ended` is told once they are gone again.
    void Play(std::shared_ptr<const RaceRecording> recording, std::function<void()> ended = {});
    [[nodiscard]] bool Playing() const;
    // What the Replay button would play now; null while it is hidden.
    [[nodiscard]] std::shared_ptr<const RaceRecording> Offered() const;

protected:
    void OnStart() override;
    // After the frame's clicks and before it is drawn, so no frame shows a button that cannot
    // be pressed or the replay's controls over a level that went on.
    void OnFrame() override;

private:
    void Ended();
    void ShowSpeed();

    RaceRecordings* recordings_;
    std::vector<engine::Ref<engine::SceneObject>> hidden_;
    std::function<void()> ended_;
};
