#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/BotPolicy.h"
#include "platform/core/Random.h"
#include "platform/core/Ref.h"

namespace engine {
class Engine;
}
namespace ui {
class Button;
}
class BetPart;
class IncrementalButton;
class UIManager;

// A player that plays the game as a person would: it looks at the screen between frames and
// clicks buttons at their centres through the UI input dispatcher. Between races it may buy the
// cheapest upgrade it can pay for (full), open the bet board, stake 10 on a ball it picks at
// random and close the board again (bettor and full), then it starts the race; when the race is
// over it claims the earnings and, once the ranking climb is done, clicks the board's next
// button. That click ends a race for the count of races played.
//
// It clicks a button only when the button is shown, clickable and settled (no tween runs on it
// or above it, so the click lands where the button is drawn, on top), and only after a think
// time drawn when the button became ready. Its draws come from a generator of its own, seeded
// from the run's seed: they repeat with the seed, and the game's shared generator sees only the
// game's own draws, as in a person's game. (The races of two policies still differ on one seed:
// the game redraws gravity from its generator at every physics step, so a click a frame later
// is a different race.)
//
// A bot with nothing to click for kPatienceSeconds of game time writes one "[bot] " line
// naming what it waited for and gives up, so a broken scene never hangs a headless run.
class BotPlayer {
public:
    static constexpr double kPatienceSeconds = 120.0;
    static constexpr float kMinThinkSeconds = 0.2f;
    static constexpr float kMaxThinkSeconds = 0.8f;
    static constexpr int32_t kStake = 10;

    // The engine outlives the bot.
    BotPlayer(engine::Engine& engine, BotPolicy policy, uint64_t seed);

    // Once between frames: looks at what the last frame left on the screen and, when a click is
    // due, queues it for the next frame's input stage. Does nothing once the bot gave up.
    void Step();

    [[nodiscard]] int RacesPlayed() const { return racesPlayed_; }
    [[nodiscard]] bool GaveUp() const { return gaveUp_; }
    [[nodiscard]] BotPolicy Policy() const { return policy_; }

private:
    enum class Action { None, Upgrade, OpenBets, Stake, CloseBets, Start, Claim, Next };
    struct Choice {
        Action action = Action::None;
        engine::Ref<ui::Button> button;
        friend bool operator==(const Choice&, const Choice&) = default;
    };

    [[nodiscard]] Choice Choose();
    [[nodiscard]] Choice ChooseBetweenRaces(UIManager& ui);
    [[nodiscard]] Choice ChooseStake();
    [[nodiscard]] engine::Ref<ui::Button> CheapestAffordableUpgrade(UIManager& ui);
    // The upgrade buttons of this scene, found again once one of them is gone.
    const std::vector<engine::Ref<IncrementalButton>>& UpgradeButtons();
    // Every upgrade button on the screen shows whether it can be bought: each takes its state
    // at its first frame, and a scene's first frames show them all in none.
    [[nodiscard]] bool UpgradesShowTheirState();
    // By value: the choice is most often the pending one, which the click clears.
    void ClickNow(Choice choice, int64_t now);
    void CheckPatience(int64_t now);
    [[nodiscard]] std::string AwaitedThing() const;

    [[nodiscard]] bool IsReady(const ui::Button& button) const;
    [[nodiscard]] bool IsSettled(const ui::Button& button) const;
    [[nodiscard]] bool ClickLandsOn(const ui::Button& button) const;
    [[nodiscard]] int64_t ThinkTicks();

    engine::Engine& engine_;
    const BotPolicy policy_;
    engine::Random random_;

    // Found once per scene.
    engine::Ref<UIManager> ui_;
    std::vector<engine::Ref<IncrementalButton>> upgradeButtons_;

    // What the bot means to click, and from which tick (once the button is ready).
    Choice pending_;
    int64_t dueTick_ = -1;
    Action lastClicked_ = Action::None;
    bool started_ = false;
    int64_t lastClickTick_ = 0;

    // This pause between races: done with upgrades, done with bets, and the row to stake on.
    bool upgradeDone_ = false;
    bool betDone_ = false;
    engine::Ref<BetPart> stakeRow_;

    // The next button clicked in the last step; the race counts once the click took.
    engine::Ref<ui::Button> nextClicked_;
    int racesPlayed_ = 0;
    bool gaveUp_ = false;
};
