#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "race/RaceEvents.h"

namespace ui {
class Button;
class Text;
}  // namespace ui

// Pausing a race. While a race runs (from its start button to its end) the pause button is
// shown; it, or the P key, freezes game time (GameTime::Paused: no physics step, routine,
// tween or timer moves) and shows the paused overlay, and the overlay's resume button, the
// pause button again or P go on exactly where the race stopped. Minimising the window during a
// race pauses it too, and it stays paused until the player is back and resumes it. While
// paused the race's sounds are held silent; the music plays on. It only pauses: nothing of the
// race hears of it.
class PauseControl : public engine::Behaviour, public RaceEvents::Listener {
public:
    PauseControl() { RunWhilePaused(); }

    // Set by the scene.
    engine::Ref<ui::Button> pauseButton;
    // The pause button's caption: the pause sign, or the play sign while paused.
    engine::Ref<ui::Text> pauseCaption;
    engine::Ref<engine::SceneObject> overlay;
    engine::Ref<ui::Button> resumeButton;

    void Pause();
    void Resume();
    [[nodiscard]] bool IsPaused() const { return paused_; }

    void RaceStarted(const BallDataList& balls) override;
    void RaceEnded() override;

protected:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    void Show();

    RaceEvents* events_ = nullptr;
    bool raceRunning_ = false;
    bool paused_ = false;
};
