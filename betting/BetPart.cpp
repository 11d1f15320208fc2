#include "betting/BetPart.h"

#include <glm/vec3.hpp>

#include "flow/UIManager.h"
#include "platform/core/Numbers.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/Wiring.h"
#include "platform/tween/TweenSystem.h"
#include "services/WarningFlash.h"

void BetPart::OnCreate() {
    engine::Wiring(*this)
        .Needs(nameText, "nameText")
        .Needs(betText, "betText")
        .Needs(winText, "winText")
        .Needs(previewImage, "previewImage")
        .Needs(betButton10, "betButton10")
        .Needs(betButton20, "betButton20");
}

void BetPart::Init(const BallData& ballData, float odd) {
    _odd = odd;
    nameText->SetText(ballData.ballName);
    previewImage->SetPicture(ballData.ballPreview);
    _ballIndex = ballData.ballIndex;

    const engine::Ref<BetPart> self(this);
    betButton10->RemoveAllListeners();
    betButton10->AddListener([self] {
        if (self) self->Bet(10);
    });
    betButton20->RemoveAllListeners();
    betButton20->AddListener([self] {
        if (self) self->Bet(20);
    });
    UpdateTexts();
}

void BetPart::Renew(const BallData& ballData, float odd) {
    _betAmount = 0.0f;
    _winAmount = 0.0f;
    tween::Tweens(GetEngine()).Kill(GetObject());
    ExpandInstant();
    Init(ballData, odd);
    for (const std::function<void()>& listener : _renewed) listener();
}

void BetPart::Bet(int value) {
    const bool paid =
        Call(UIManager::Instance(GetEngine()), &UIManager::Purchase, static_cast<float>(value));
    // Not enough money: no stake and no line in the log; only the button flashes (the money
    // label flashes too, behind the open panel).
    if (!paid) {
        const engine::Ref<ui::Button>& button = value == 20 ? betButton20 : betButton10;
        if (auto* flash = button ? button->GetObject().GetComponent<WarningFlash>() : nullptr)
            flash->Flash();
        return;
    }
    _betAmount += static_cast<float>(value);
    // From the total, not by adding each stake's share, so the payout is always stake x odd.
    _winAmount = _betAmount * _odd;
    UpdateTexts();
}

void BetPart::UpdateTexts() {
    Write("UpdateTexts");
    betText->SetText("Your Bet: " + engine::FloatText(_betAmount));
    winText->SetText("Your Win: " + engine::FloatText(_winAmount));
}

void BetPart::Shrink(float time) { PopTo(0.0f, time); }

void BetPart::Expand(float time) { PopTo(1.0f, time); }

void BetPart::ShrinkInstant() { GetTransform().SetLocalScale(glm::vec3(0.0f)); }

void BetPart::ExpandInstant() { GetTransform().SetLocalScale(glm::vec3(1.0f)); }

void BetPart::PopTo(float scale, float time) {
    tween::TweenSystem& tweens = tween::Tweens(GetEngine());
    // A pop in the other direction still running would fight this one; it stops where it is.
    tweens.Kill(GetObject());
    tweens.Start(
        tween::ScaleTo(GetObject(), glm::vec3(scale), time).SetEase(tween::Ease::InOutBack));
}
