#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "race/BallData.h"

// One row of the bet panel: a ball's name and picture, and two buttons that stake 10 or 20
// on it. The stake is paid at the click and only grows; it comes back, as stake times odd,
// only when the ball finishes first.
class BetPart : public engine::Behaviour {
public:
    engine::Ref<ui::Text> nameText;
    // "Your Bet: " and the total stake.
    engine::Ref<ui::Text> betText;
    // "Your Win: " and the payout.
    engine::Ref<ui::Text> winText;
    engine::Ref<ui::Image> previewImage;
    engine::Ref<ui::Button> betButton10;
    engine::Ref<ui::Button> betButton20;

    void Init(const BallData& ballData, float odd);
    // Makes the row what a fresh clone of its template is once Init has run on it: no stake,
    // full size, no pop under way, for this ball. (A stake's warning flash is long over by the
    // time a race has ended.)
    void Renew(const BallData& ballData, float odd);
    // Called after every Renew, for what a row shows beside its own labels (a ball's career).
    void OnRenewed(std::function<void()> listener) { _renewed.push_back(std::move(listener)); }

    [[nodiscard]] float WinAmount() const { return _winAmount; }
    // What is staked on the row's ball so far.
    [[nodiscard]] float BetAmount() const { return _betAmount; }
    [[nodiscard]] int BallIndex() const { return _ballIndex; }

    // Scale pops of the whole row, in seconds, with the in-out back ease. Kept for the row's
    // scene effects: the bet board itself never pops its rows.
    void Shrink(float time);
    void Expand(float time);
    void ShrinkInstant();
    void ExpandInstant();

protected:
    void OnCreate() override;

private:
    void Bet(int value);
    void UpdateTexts();
    void PopTo(float scale, float time);

    float _betAmount = 0.0f;
    float _winAmount = 0.0f;
    int _ballIndex = 0;
    float _odd = 0.0f;
    std::vector<std::function<void()>> _renewed;
};
