/*
 * Replays a recorded race over the level. OnFrame shows the replay button while Offered has a race
 * to give, and a click hands that race to Play, which switches the level's controls off and starts
 * the playback. The playback's callback leads to Ended, which undoes this. hidden_ and ended_
 * carry what has to be given back from Play to Ended.
 */
#include "replay/ReplayScreen.h"

#include <string>
#include <utility>

#include "platform/core/Engine.h"
#include "replay/RacePlayback.h"
#include "replay/RaceRecordings.h"

namespace {

// An empty reference counts as not shown, so Offered can still give a race without a betPanel but
// returns null without a startButton.
bool Shown(const engine::Ref<engine::SceneObject>& object) {
    return object && object->ActiveInHierarchy();
}

}  // namespace

void ReplayScreen::OnStart() {
    const engine::Ref<ReplayScreen> self(this);
    if (replayButton) {
        replayButton->RemoveAllListeners();
        replayButton->AddListener([self] {
            if (!self) return;
            // Asked again at the click, since what Offered depends on may have changed after
            // OnFrame showed the button.
            if (std::shared_ptr<const RaceRecording> race = self->Offered()) self->Play(race);
        });
        replayButton->GetObject().SetActive(false);
    }
    if (speedButton) {
        speedButton->RemoveAllListeners();
        speedButton->AddListener([self] {
            if (!self || !self->playback) return;
            self->playback->SetSpeed(self->playback->Speed() > 1.0f ? 1.0f : 2.0f);
            self->ShowSpeed();
        });
    }
    if (closeButton) {
        closeButton->RemoveAllListeners();
        closeButton->AddListener([self] {
            if (self && self->playback) self->playback->Stop();
        });
    }
    if (overlay) overlay->SetActive(false);
}

std::shared_ptr<const RaceRecording> ReplayScreen::Offered() const {
    if (!recordings_ || Playing() || !Shown(startButton) || Shown(betPanel)) return nullptr;
    std::shared_ptr<const RaceRecording> newest = recordings_->Newest();
    // A race of another level ran on another course.
    if (!newest || newest->LevelScene() != GetEngine().ActiveSceneName()) return nullptr;
    return newest;
}

bool ReplayScreen::Playing() const { return playback && playback->Playing(); }

void ReplayScreen::Play(std::shared_ptr<const RaceRecording> recording,
                        std::function<void()> ended) {
    // A refused call drops `ended` without calling it and leaves a running replay untouched.
    if (!playback || !recording || Playing()) return;
    ended_ = std::move(ended);
    hidden_.clear();
    for (const engine::Ref<engine::SceneObject>& control : levelControls) {
        // Only controls switched off here go into hidden_, so one the level had already switched
        // off stays off after the replay.
        if (control && control->ActiveSelf()) {
            control->SetActive(false);
            hidden_.push_back(control);
        }
    }
    // Hidden here because OnFrame leaves this button alone while a race plays.
    if (replayButton) replayButton->GetObject().SetActive(false);
    if (titleText) titleText->SetText("Replay of race " + std::to_string(recording->sequence));
    playback->SetSpeed(1.0f);
    const engine::Ref<ReplayScreen> self(this);
    playback->Play(std::move(recording), [self] {
        if (self) self->Ended();
    });
    // A recording with nothing to play gives the level its controls back at once.
    if (!Playing()) {
        Ended();
        return;
    }
    if (overlay) overlay->SetActive(true);
    ShowSpeed();
}

void ReplayScreen::Ended() {
    if (overlay) overlay->SetActive(false);
    for (const engine::Ref<engine::SceneObject>& control : hidden_)
        if (control) control->SetActive(true);
    hidden_.clear();
    // Emptied before the call, so a callback that starts another replay can set a new ended_
    // without losing it. A second Ended finds nothing left to call.
    if (std::function<void()> ended = std::exchange(ended_, {})) ended();
}

void ReplayScreen::OnFrame() {
    if (Playing()) {
        if (slowMotionText) slowMotionText->GetObject().SetActive(playback->InSlowMotion());
        return;
    }
    if (replayButton) replayButton->GetObject().SetActive(Offered() != nullptr);
}

void ReplayScreen::ShowSpeed() {
    if (!speedButton || !playback) return;
    if (auto* caption = speedButton->GetObject().GetComponent<ui::Text>())
        caption->SetText(playback->Speed() > 1.0f ? "2x" : "1x");
}
