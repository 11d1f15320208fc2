#pragma once

#include <cstdint>
#include <functional>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ui {
class Button;
class Text;
}  // namespace ui

// The panel shown when a race is over: the race's track earnings, its bet earnings when there
// are any, and one claim button for the sum. Claiming hides the panel, runs the claim action
// and starts the ranking climb.
class LevelEndPanel : public engine::Behaviour {
public:
    engine::Ref<ui::Text> trackEarningsText;
    engine::Ref<ui::Text> guessEarningsText;
    // Shown only together with the bet earnings line.
    engine::Ref<ui::Text> plusText;
    engine::Ref<ui::Button> claimButton;
    engine::Ref<ui::Text> buttonText;

    void Show(int32_t trackEarnings, int32_t guessEarnings, std::function<void()> claimMoney);

protected:
    void OnCreate() override;

private:
    void OnClaimButtonClicked();

    std::function<void()> _claimMoney;
};
