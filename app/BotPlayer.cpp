/*
 * Turns what is on the screen into one click at a time. Step first settles whether the last click
 * on a next button took, then asks Choose for the click the screen calls for, holds it in pending_
 * until its think time is over, and sends it through ClickNow. The choice is worked out afresh
 * from the screen at each step; upgradeDone_, betDone_ and stakeRow_ carry decisions across the
 * steps of one pause between races, and clicking start clears them. A step that waits ends in
 * CheckPatience, which can stop the bot for good.
 */
#include "app/BotPlayer.h"

#include "betting/BetManager.h"
#include "betting/BetPart.h"
#include "economy/IncrementalButton.h"
#include "economy/IncrementalData.h"
#include "economy/IncrementalHolder.h"
#include "economy/LevelEndPanel.h"
#include "flow/UIManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameTime.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/HitTest.h"
#include "platform/ui/PointerClicks.h"
#include "ranking/LeaderBoard.h"

namespace {

// Mixed into the run's seed, so that the bot's draws are not the game's own draws again.
constexpr uint64_t kBotSeedSalt = 0x9e3779b97f4a7c15ull;

// A button whose object is queued for destruction counts as gone already, though the object still
// exists. Step relies on this to see that a next click took.
bool IsShown(const engine::Ref<ui::Button>& button) {
    const ui::Button* shown = button.Get();
    return shown && shown->Enabled() && !shown->GetObject().DestroyQueued() &&
           shown->GetObject().ActiveInHierarchy();
}

bool IsShown(const engine::Ref<engine::SceneObject>& object) {
    return object && object->ActiveInHierarchy();
}

}  // namespace

BotPlayer::BotPlayer(engine::Engine& engine, BotPolicy policy, uint64_t seed)
    : engine_(engine), policy_(policy), random_(seed ^ kBotSeedSalt) {}

void BotPlayer::Step() {
    if (gaveUp_) return;
    const int64_t now = engine_.Time().Ticks();
    if (!started_) {
        // Patience is counted from the first step, not from tick 0, so time that passed before the
        // bot began does not use it up.
        started_ = true;
        lastClickTick_ = now;
    }
    if (nextClicked_) {
        // The click was routed in the frame just run: the board is gone when it took.
        if (!IsShown(nextClicked_)) ++racesPlayed_;
        // Cleared either way, so one click counts at most one race. A next button that is still
        // shown is simply chosen again below.
        nextClicked_.Reset();
    }

    const Choice choice = Choose();
    // Action and button are compared both: the same action on another button is a new choice and
    // needs a think time of its own. A dueTick_ of -1 means that none is drawn yet.
    if (choice != pending_) {
        pending_ = choice;
        dueTick_ = -1;
    }
    // A button that stops being ready loses its think time. If it is due at tick 100 and a tween
    // starts on it at tick 90, a new time is drawn once it has settled.
    if (pending_.action == Action::None || !pending_.button || !IsReady(*pending_.button)) {
        dueTick_ = -1;
        return CheckPatience(now);
    }
    // The think time runs from the moment the button is ready to take a click.
    if (dueTick_ < 0) dueTick_ = now + ThinkTicks();
    if (now < dueTick_) return CheckPatience(now);
    if (!ClickLandsOn(*pending_.button)) {
        // Something lies over it: look again a moment later.
        dueTick_ = now + ThinkTicks();
        return CheckPatience(now);
    }
    ClickNow(pending_, now);
}

// The order decides when several buttons are shown: claim goes before next, and next before start.
// An empty choice means wait.
BotPlayer::Choice BotPlayer::Choose() {
    if (!ui_) ui_ = UIManager::Instance(engine_);
    UIManager* ui = ui_.Get();
    if (!ui || ui->sceneType != UIManager::SceneTypes::Level) return {};

    UIManager::UIPanels& panels = ui->uIPanels;
    if (const LevelEndPanel* levelEnd = panels.levelEndPanel.Get();
        levelEnd && IsShown(levelEnd->claimButton))
        return {Action::Claim, levelEnd->claimButton};
    if (const LeaderBoard* board = LeaderBoard::Instance.Get(); board && IsShown(board->nextButton))
        return {Action::Next, board->nextButton};
    if (IsShown(panels.startButton)) return ChooseBetweenRaces(*ui);
    return {};
}

BotPlayer::Choice BotPlayer::ChooseBetweenRaces(UIManager& ui) {
    const engine::Ref<ui::Button>& start = ui.uIPanels.startButton;
    // The start button pops in with the bet board and the upgrades panel: a person looks at the
    // screen once it has settled.
    if (!IsSettled(*start)) return {};

    // upgradeDone_ is set by the click on an upgrade as well as by finding none to buy, so a pause
    // holds at most one upgrade.
    if (policy_ == BotPolicy::Full && !upgradeDone_) {
        // An upgrade that shows no state yet may be affordable all the same.
        if (!UpgradesShowTheirState()) return {};
        if (engine::Ref<ui::Button> upgrade = CheapestAffordableUpgrade(ui))
            return {Action::Upgrade, upgrade};
        upgradeDone_ = true;
    }
    const BetManager* bets = BetManager::Instance.Get();
    // A bettor's pause runs over several steps: open the board, stake, close it, start.
    // ChooseStake gives the first two, one per call, and an empty choice from it ends betting
    // until the next start.
    if (policy_ != BotPolicy::Idle && !betDone_) {
        if (Choice stake = ChooseStake(); stake.action != Action::None) return stake;
        betDone_ = true;
    }
    if (bets && IsShown(bets->panel) && IsShown(bets->panelCloseButton))
        return {Action::CloseBets, bets->panelCloseButton};
    return {Action::Start, start};
}

BotPlayer::Choice BotPlayer::ChooseStake() {
    const BetManager* bets = BetManager::Instance.Get();
    // The first race after installation shows no bet board.
    if (!bets || !bets->GetObject().ActiveInHierarchy()) return {};
    // Money is looked at only while the board is closed: with 9 it stays closed, with 10 it may be
    // opened.
    if (!IsShown(bets->panel)) {
        const int32_t money = ui_->incrementalHolder.Money();
        if (money < kStake || !IsShown(bets->panelOpenButton)) return {};
        return {Action::OpenBets, bets->panelOpenButton};
    }
    // The row is drawn once and kept for the pause. A draw at each step would keep changing the
    // choice, and with it restart the think time.
    if (!stakeRow_) {
        std::vector<engine::Ref<BetPart>> rows;
        for (const engine::Ref<BetPart>& row : bets->BetParts())
            if (row) rows.push_back(row);
        if (rows.empty()) return {};
        stakeRow_ = rows[static_cast<size_t>(random_.Range(0, static_cast<int>(rows.size())))];
    }
    if (!IsShown(stakeRow_->betButton10)) return {};
    return {Action::Stake, stakeRow_->betButton10};
}

// The scene is searched only when the list is empty or one of its buttons is gone; otherwise the
// kept list serves.
const std::vector<engine::Ref<IncrementalButton>>& BotPlayer::UpgradeButtons() {
    bool anyGone = upgradeButtons_.empty();
    for (const engine::Ref<IncrementalButton>& button : upgradeButtons_) anyGone |= !button;
    if (anyGone) {
        upgradeButtons_.clear();
        for (IncrementalButton* button : engine_.FindObjectsOfType<IncrementalButton>())
            upgradeButtons_.emplace_back(button);
    }
    return upgradeButtons_;
}

// Reads ui_, so Choose must have found it first. A button that is hidden, or has no Button
// component, holds nothing up.
bool BotPlayer::UpgradesShowTheirState() {
    const size_t records = ui_->incrementalHolder.incrementalDatas.size();
    for (const engine::Ref<IncrementalButton>& upgrade : UpgradeButtons()) {
        // A button for no record never takes a state, and is never bought.
        if (!upgrade || upgrade->index < 0 || static_cast<size_t>(upgrade->index) >= records)
            continue;
        if (upgrade->State() == IncrementalButton::ButtonState::None &&
            IsShown(engine::Ref<ui::Button>(upgrade->GetObject().GetComponent<ui::Button>())))
            return false;
    }
    return true;
}

// Affordability is read from the button's Normal state, not worked out from the money. On equal
// costs the first one found stays: of 30, 20 and 20 the second is taken. Empty when nothing can be
// bought.
engine::Ref<ui::Button> BotPlayer::CheapestAffordableUpgrade(UIManager& ui) {
    const std::vector<IncrementalData>& records = ui.incrementalHolder.incrementalDatas;
    engine::Ref<ui::Button> cheapest;
    int32_t cheapestCost = 0;
    for (const engine::Ref<IncrementalButton>& upgrade : UpgradeButtons()) {
        if (!upgrade || upgrade->State() != IncrementalButton::ButtonState::Normal) continue;
        if (upgrade->index < 0 || static_cast<size_t>(upgrade->index) >= records.size()) continue;
        engine::Ref<ui::Button> button = upgrade->GetObject().GetComponent<ui::Button>();
        if (!IsShown(button)) continue;
        const int32_t cost = records[static_cast<size_t>(upgrade->index)].currentCost;
        if (!cheapest || cost < cheapestCost) {
            cheapest = button;
            cheapestCost = cost;
        }
    }
    return cheapest;
}

void BotPlayer::ClickNow(Choice choice, int64_t now) {
    ui::Click(*choice.button);
    lastClicked_ = choice.action;
    lastClickTick_ = now;
    // With the pending choice cleared, the next step draws a new think time even when it picks the
    // same button again.
    pending_ = {};
    dueTick_ = -1;
    switch (choice.action) {
        case Action::Upgrade:
            upgradeDone_ = true;
            break;
        case Action::Stake:
            betDone_ = true;
            break;
        case Action::Start:
            upgradeDone_ = false;
            betDone_ = false;
            stakeRow_.Reset();
            break;
        case Action::Next:
            nextClicked_ = choice.button;
            break;
        case Action::OpenBets:
        case Action::CloseBets:
        case Action::Claim:
        case Action::None:
            break;
    }
}

void BotPlayer::CheckPatience(int64_t now) {
    // Only a click moves lastClickTick_. A button that stays covered is tried again and again, but
    // still runs into the limit.
    if (now - lastClickTick_ < engine::SecondsToTicks(kPatienceSeconds)) return;
    gaveUp_ = true;
    engine_.GetLog().Write("[bot] nothing to click for " +
                           std::to_string(static_cast<int>(kPatienceSeconds)) + " s: waited for " +
                           AwaitedThing() + "; giving up");
}

// A pending choice means that a button was found but took no click. Without one, the last click
// tells which screen should have come next: after start, the level-end panel.
std::string BotPlayer::AwaitedThing() const {
    if (pending_.action != Action::None) {
        switch (pending_.action) {
            case Action::Upgrade:
                return "an upgrade button to take a click";
            case Action::OpenBets:
                return "the bet board's open button to take a click";
            case Action::Stake:
                return "a bet row's 10 button to take a click";
            case Action::CloseBets:
                return "the bet board's close button to take a click";
            case Action::Start:
                return "the start button to take a click";
            case Action::Claim:
                return "the level-end panel's claim button to take a click";
            case Action::Next:
                return "the ranking board's next button to take a click";
            case Action::None:
                break;
        }
    }
    switch (lastClicked_) {
        case Action::Start:
            return "the level-end panel";
        case Action::Claim:
            return "the ranking board's next button";
        default:
            return "the start button";
    }
}

bool BotPlayer::IsReady(const ui::Button& button) const {
    return button.IsClickable() && IsSettled(button);
}

// Walks from the button up through its parents, since a tween on a panel moves the buttons inside
// it too. Without a tween service nothing can be moving, so the button counts as settled.
bool BotPlayer::IsSettled(const ui::Button& button) const {
    const tween::TweenSystem* tweens = engine_.FindService<tween::TweenSystem>();
    if (!tweens) return true;
    for (const engine::SceneObject* object = &button.GetObject(); object; object = object->Parent())
        if (tweens->IsTweening(*object)) return false;
    return true;
}

// Asks which button would act on a click at this one's centre; a different one, or none, means
// that the click would miss.
bool BotPlayer::ClickLandsOn(const ui::Button& button) const {
    return ui::ButtonActingOnClickAt(engine_, ui::ScreenCentre(button)) == &button;
}

// Each call takes one draw from random_, so an extra call would shift the later think times and
// stake rows of the same seed.
int64_t BotPlayer::ThinkTicks() {
    return engine::SecondsToTicks(random_.Range(kMinThinkSeconds, kMaxThinkSeconds));
}
