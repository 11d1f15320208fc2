/*
 * Holds two flags, whether a race runs and whether it is paused, and keeps game time, the effects
 * bus and the widgets in step with them. Race events set the first flag; the buttons, the P key
 * and a hidden window reach the second through Pause and Resume. Both return early when there is
 * nothing to change, so callers need not check first.
 */
#include "flow/PauseControl.h"

#include "platform/audio/AudioOutput.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace {

constexpr const char* kPauseSign = "II";
constexpr const char* kPlaySign = "\u25B6";

}  // namespace

void PauseControl::OnStart() {
    const engine::Ref<PauseControl> self(this);
    if (pauseButton) {
        pauseButton->RemoveAllListeners();
        pauseButton->AddListener([self] {
            if (!self) return;
            if (self->IsPaused()) {
                self->Resume();
            } else {
                self->Pause();
            }
        });
    }
    if (resumeButton) {
        resumeButton->RemoveAllListeners();
        resumeButton->AddListener([self] {
            if (self) self->Resume();
        });
    }
    Show();
}

void PauseControl::OnEnable() {
    events_ = &RaceEvents::Of(GetEngine());
    events_->AddListener(*this);
}

void PauseControl::OnDisable() {
    if (events_) events_->RemoveListener(*this);
    events_ = nullptr;
    // A paused game never outlives its scene's pause control.
    Resume();
}

void PauseControl::RaceStarted(const BallDataList&) {
    raceRunning_ = true;
    Show();
}

void PauseControl::RaceEnded() {
    raceRunning_ = false;
    // Resume returns early when the race was not paused, so the Show after it is what hides the
    // pause button in that case.
    Resume();
    Show();
}

void PauseControl::Pause() {
    if (!raceRunning_ || paused_) return;
    paused_ = true;
    GetEngine().Time().SetPaused(true);
    if (auto* audio = GetEngine().FindService<audio::AudioOutput>())
        audio->SetBusHeld(audio::Bus::Effects, true);
    Show();
}

void PauseControl::Resume() {
    if (!paused_) return;
    paused_ = false;
    GetEngine().Time().SetPaused(false);
    if (auto* audio = GetEngine().FindService<audio::AudioOutput>())
        audio->SetBusHeld(audio::Bus::Effects, false);
    Show();
}

void PauseControl::OnFrame() {
    const engine::Input& input = GetEngine().GetInput();
    // Hiding the window only ever pauses, and it goes before the key: a P press in the same frame
    // is ignored rather than undoing the pause.
    if (input.WentHidden()) {
        Pause();
    } else if (input.GetKeyDown(engine::Key::P)) {
        if (paused_) {
            Resume();
        } else {
            Pause();
        }
    }
}

void PauseControl::Show() {
    if (pauseButton) pauseButton->GetObject().SetActive(raceRunning_);
    if (pauseCaption) pauseCaption->SetText(paused_ ? kPlaySign : kPauseSign);
    if (overlay) overlay->SetActive(paused_);
}
