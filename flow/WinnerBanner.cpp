/*
 * Shows a banner for the first ball to finish, listening to RaceEvents only while enabled.
 * RaceStarted resets the state and BallFinished fills the banner and starts its timer. OnFrame
 * takes it down early once the race is over and the level-end panel is closed.
 */
#include "flow/WinnerBanner.h"

#include <glm/vec3.hpp>

#include "platform/core/Engine.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void WinnerBanner::OnEnable() {
    events_ = &RaceEvents::Of(GetEngine());
    events_->AddListener(*this);
}

void WinnerBanner::OnDisable() {
    if (events_) events_->RemoveListener(*this);
    events_ = nullptr;
}

void WinnerBanner::RaceStarted(const BallDataList& balls) {
    balls_ = balls;
    anyFinished_ = false;
    raceOver_ = false;
    // Outdates a timer still waiting from the last race. If that banner took 2, this makes 3 and
    // the next banner 4, so the old HideLater(2) no longer matches and hides nothing.
    ++shown_;
    if (banner) banner->SetActive(false);
}

void WinnerBanner::BallFinished(int ballIndex) {
    if (anyFinished_) return;
    anyFinished_ = true;
    for (const std::shared_ptr<BallData>& ball : balls_) {
        if (ball->ballIndex != ballIndex) continue;
        if (text) text->SetText(WinnerLine(ball->ballName));
        if (swatch) swatch->SetPicture(ball->ballPreview);
        break;
    }
    if (!banner) return;
    banner->SetActive(true);
    banner->GetTransform().SetLocalScale(glm::vec3(0.0f));
    tween::Tweens(GetEngine())
        .Start(tween::ScaleTo(*banner, glm::vec3(1.0f), 0.25f).SetEase(tween::Ease::OutBack));
    StartRoutine(HideLater(++shown_));
}

void WinnerBanner::OnFrame() {
    // The race's end opens its level-end panel at once; once that is claimed, the ranking board
    // has the screen.
    if (raceOver_ && banner && banner->ActiveSelf() && levelEndPanel &&
        !levelEndPanel->ActiveInHierarchy())
        banner->SetActive(false);
}

engine::Routine WinnerBanner::HideLater(int shownFor) {
    co_await engine::Wait(kShownSeconds);
    if (shown_ == shownFor && banner) banner->SetActive(false);
}
