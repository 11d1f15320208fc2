/*
 * Ties one upgrade record to the button that shows and buys it. Each frame the record's flags,
 * which the holder recomputes on every change, are turned into a button state, and a change of
 * state swaps the click callback along with the look. A click runs that callback, which sends the
 * purchase to the holder; the holder then updates the record and refreshes this button's texts
 * through the link set at start.
 */
#include "economy/IncrementalButton.h"

#include <glm/vec3.hpp>
#include <string>

#include "economy/IncrementalData.h"
#include "economy/IncrementalHolder.h"
#include "economy/ScoreShow.h"
#include "platform/core/Engine.h"
#include "platform/core/Wiring.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/Vibration.h"

// The holder's records must already be in place here, as the index is checked against their count.
void IncrementalButton::OnCreate() {
    _button = GetObject().GetComponent<ui::Button>();
    const auto& records = _incrementalHolder.incrementalDatas;
    engine::Wiring(*this)
        .Needs(_button, "ui::Button on its object")
        .Needs(incrementalLevelText, "incrementalLevelText")
        .Needs(incrementalNextLevelText, "incrementalNextLevelText")
        .Needs(incrementalCostText, "incrementalCostText")
        .Needs(adImage, "adImage")
        .Needs(index >= 0 && static_cast<size_t>(index) < records.size(),
               "upgrade record at its index " + std::to_string(index));
}

void IncrementalButton::OnStart() {
    // The button carries this one handler, whatever it carried before it started.
    _button->RemoveAllListeners();
    _button->AddListener([self = engine::Ref<IncrementalButton>(this)] {
        if (self) self->OnClicked();
    });

    _incrementalData = &_incrementalHolder.incrementalDatas[static_cast<size_t>(index)];
    // The holder uses this link to rewrite the texts after a purchase or a load.
    _incrementalData->incrementalButton = engine::Ref<IncrementalButton>(this);
    UpdateTexts();
}

void IncrementalButton::UpdateTexts() {
    if (!_incrementalData) return;
    incrementalLevelText->SetText(std::to_string(_incrementalData->currentLevel));
    // Widened before adding, because the level saturates at 2147483647 and one more would overflow
    // int32_t.
    incrementalNextLevelText->SetText(
        std::to_string(static_cast<int64_t>(_incrementalData->currentLevel) + 1));
    incrementalCostText->SetText(ScoreShow(static_cast<float>(_incrementalData->currentCost)));
}

// Needs the record bound in OnStart. The holder reports no space for upgrades other than the track
// and ball ones, so noSpaceLeft counts only on a limited record; an unlimited one depends on the
// money alone.
IncrementalButton::ButtonState IncrementalButton::RefreshedState() const {
    const IncrementalData& record = *_incrementalData;
    if (record.noSpaceLeft && record._isLimited) return ButtonState::Disabled;
    return record.incrementable ? ButtonState::Normal : ButtonState::Disabled;
}

void IncrementalButton::OnFrame() {
    if (!_enabled || !_incrementalData) return;
    ChangeButtonStatus(RefreshedState());
}

void IncrementalButton::ChangeButtonStatus(ButtonState buttonState) {
    // The state starts as None, so the first refresh always gets past this and sets up the button.
    if (buttonState == _buttonState) return;
    _buttonState = buttonState;
    switch (buttonState) {
        case ButtonState::Normal:
            adImage->GetObject().SetActive(false);
            incrementalCostText->GetObject().SetActive(true);
            _button->SetClickable(true);
            _increment = [this] { Increment(); };
            break;
        case ButtonState::Disabled:
            adImage->GetObject().SetActive(false);
            incrementalCostText->GetObject().SetActive(true);
            _button->SetClickable(false);
            // With no callback, a click that still arrives buys nothing.
            _increment = nullptr;
            break;
        case ButtonState::Ad:
            adImage->GetObject().SetActive(true);
            incrementalCostText->GetObject().SetActive(false);
            _button->SetClickable(true);
            _increment = [this] { IncrementWithAd(); };
            break;
        case ButtonState::None:
            break;
    }
}

void IncrementalButton::OnClicked() {
    PlaySoftTap();
    // Copied first: a purchase may change the state, and with it the callback being run.
    if (auto increment = _increment) increment();

    tween::TweenSystem& tweens = tween::Tweens(GetEngine());
    // A squash already under way is not restarted, so quick taps do not make the button jitter.
    if (tweens.IsTweening(GetObject())) return;
    engine::SceneObject& object = GetObject();
    tween::Sequence squash;
    squash.Then(tween::ScaleTo(object, glm::vec3(1.2f), 0.05f).SetEase(tween::Ease::Linear))
        .Then(tween::ScaleTo(object, glm::vec3(0.8f), 0.1f).SetEase(tween::Ease::Linear))
        .Then(tween::ScaleTo(object, glm::vec3(1.0f), 0.05f).SetEase(tween::Ease::Linear))
        .OnComplete([target = engine::Ref<engine::SceneObject>(object)] {
            // The object may be gone by the time the sequence ends, so the reference is tested
            // first.
            if (target) target->GetTransform().SetLocalScale(glm::vec3(1.0f));
        });
    tweens.Start(std::move(squash));
}

void IncrementalButton::Increment() {
    // Two taps can land in one frame, before the frame's refresh turns the button off: the
    // second must not buy a level the money no longer covers, or one that is no longer there.
    if (RefreshedState() != ButtonState::Normal) return;
    // The holder recomputes the flags before returning, so a second tap sees them fresh: with 100
    // money and a price going from 60 to 66, the first tap leaves 40 and the second stops at the
    // check above.
    _incrementalHolder.Increment(index, false);
    PlaySoftTap();
}

void IncrementalButton::IncrementFree() { _incrementalHolder.Increment(index, true); }

void IncrementalButton::PlaySoftTap() {
    Vibration::Vibrate(GetEngine(), VibrationType::SoftImpact);
}
