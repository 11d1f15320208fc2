#include "sound/ScreenSounds.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "ranking/LeaderBoardData.h"

namespace {

// A pause this long in the count ends a climb: the next one starts its ticks low again.
constexpr double kClimbPauseSeconds = 1.0;
// The ticks rise by a quarter of a semitone each, up to an octave.
constexpr float kTickRise = 1.0f / 48.0f;

}  // namespace

void ScreenSounds::OnEnable() {
    presses_ = &ui::ButtonPresses::Install(GetEngine());
    presses_->AddListener(*this);
}

void ScreenSounds::OnDisable() {
    if (presses_) presses_->RemoveListener(*this);
    presses_ = nullptr;
}

void ScreenSounds::ButtonPressed(const ui::Button& button) {
    if (!board_) return;
    board_->Play(claimButton_.Get() == &button ? GameSound::Coins : GameSound::Click);
}

void ScreenSounds::OnFrame() {
    const int32_t rank = rank_.playerOrder;
    const int64_t now = Time().Ticks();
    if (lastRank_ && *lastRank_ != rank) {
        if (now - lastTickTicks_ > engine::SecondsToTicks(kClimbPauseSeconds)) ticks_ = 0;
        const float pitch = std::exp2(std::min(1.0f, static_cast<float>(ticks_) * kTickRise));
        if (board_) board_->Play(GameSound::RankTick, 1.0f, pitch);
        ++ticks_;
        lastTickTicks_ = now;
    }
    lastRank_ = rank;
}
