#include "economy/LevelEndPanel.h"

#include <glm/vec3.hpp>
#include <string>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Numbers.h"
#include "platform/core/Wiring.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ranking/LeaderBoard.h"
#include "services/Vibration.h"

namespace {

// The panel shows amounts in full digits, unlike the short form of the money label.
std::string Dollars(int32_t amount) { return std::to_string(amount) + "$"; }

}  // namespace

void LevelEndPanel::OnCreate() {
    engine::Wiring(*this)
        .Needs(trackEarningsText, "trackEarningsText")
        .Needs(guessEarningsText, "guessEarningsText")
        .Needs(plusText, "plusText")
        .Needs(claimButton, "claimButton")
        .Needs(buttonText, "buttonText");
}

void LevelEndPanel::Show(int32_t trackEarnings, int32_t guessEarnings,
                         std::function<void()> claimMoney) {
    _claimMoney = std::move(claimMoney);

    engine::SceneObject& panel = GetObject();
    panel.SetActive(true);
    panel.GetTransform().SetLocalScale(glm::vec3(0.0f));
    tween::Tweens(GetEngine())
        .Start(tween::ScaleTo(panel, glm::vec3(1.0f), 0.2f).SetEase(tween::Ease::OutBack));

    trackEarningsText->SetText("Track Earnings: " + Dollars(trackEarnings));
    const bool anyGuessEarnings = guessEarnings > 0;
    plusText->GetObject().SetActive(anyGuessEarnings);
    guessEarningsText->GetObject().SetActive(anyGuessEarnings);
    if (anyGuessEarnings) guessEarningsText->SetText("Guess Earnings: " + Dollars(guessEarnings));
    buttonText->SetText("Claim " + Dollars(engine::SaturatingAdd(guessEarnings, trackEarnings)));

    // Bound afresh, so a second Show before a claim still pays out once.
    claimButton->RemoveAllListeners();
    claimButton->AddListener([self = engine::Ref<LevelEndPanel>(this)] {
        if (self) self->OnClaimButtonClicked();
    });
}

void LevelEndPanel::OnClaimButtonClicked() {
    Vibration::Vibrate(GetEngine(), VibrationType::SoftImpact);
    GetObject().SetActive(false);
    claimButton->RemoveAllListeners();
    // Taken out first: the claim is paid once, whatever the action does to this panel.
    if (auto claimMoney = std::exchange(_claimMoney, nullptr)) claimMoney();
    Call(LeaderBoard::Instance, &LeaderBoard::LeaderBoardExecute, true);
}
