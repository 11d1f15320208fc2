#pragma once

#include <cstdint>
#include <optional>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/ButtonPresses.h"
#include "sound/SoundBoard.h"

class LeaderBoardData;
namespace ui {
class Button;
}

// What the screens between races sound like: a click for every button, coins for the claim of
// the level-end earnings, and a tick for every rank the ranking climb passes. It only listens:
// the buttons and the climb work the same without it.
class ScreenSounds : public engine::Behaviour, public ui::ButtonPresses::Listener {
public:
    // `rank` is the player's rank that the climb counts down.
    ScreenSounds(engine::Ref<SoundBoard> board, engine::Ref<ui::Button> claimButton,
                 const LeaderBoardData& rank)
        : board_(std::move(board)), claimButton_(std::move(claimButton)), rank_(rank) {}

    void ButtonPressed(const ui::Button& button) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    engine::Ref<SoundBoard> board_;
    engine::Ref<ui::Button> claimButton_;
    const LeaderBoardData& rank_;
    ui::ButtonPresses* presses_ = nullptr;
    // The rank shown at the last frame, once the first frame has seen it.
    std::optional<int32_t> lastRank_;
    // Ranks ticked in the climb now running; each tick a little higher than the one before.
    int ticks_ = 0;
    int64_t lastTickTicks_ = 0;
};
