#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SaveFolder.h"
#include "app/BotPlayer.h"
#include "app/Game.h"
#include "flow/PauseControl.h"
#include "flow/PlayerSettings.h"
#include "platform/core/HeadlessRunner.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "race/RaceEvents.h"
#include "support/TestContent.h"

namespace {

constexpr uint64_t kSeed = 7;
constexpr int kRaces = 2;

struct FinishOrder : RaceEvents::Listener {
    std::vector<int> order;
    void BallFinished(int ballIndex) override { order.push_back(ballIndex); }
};

struct SeededRun {
    std::vector<std::string> log;
    std::vector<int> finishes;
    bool paused = false;
};

// What a run does beside the bot's play: before the launch, and before each frame.
struct Player {
    DeveloperTools tools;
    std::function<void(Game&)> beforeLaunch;
    std::function<void(Game&)> beforeFrame;
};

// A seeded headless run of the shipped game as the executable plays it, a bot at the controls.
SeededRun Play(const GameContent& content, const Player& player) {
    SaveFolder saves;
    auto engine = std::make_unique<engine::Engine>();
    engine::CaptureLogSink& log =
        engine->GetLog().AddSink(std::make_unique<engine::CaptureLogSink>());
    auto opened = Game::Open(content, saves.Root(), kSeed, std::move(engine), player.tools);
    if (!opened) {
        ADD_FAILURE() << opened.ErrorMessage();
        return {};
    }
    Game& game = **opened;
    FinishOrder finishes;
    RaceEvents::Of(game.Engine()).AddListener(finishes);
    game.PlaySilently();
    if (player.beforeLaunch) player.beforeLaunch(game);
    BotPlayer bot(game.Engine(), BotPolicy::Full, kSeed);
    game.Launch();
    engine::HeadlessRunner runner(game.Engine());
    SeededRun run;
    for (int frame = 0; frame < 60 * 60 * 10; ++frame) {
        if (player.beforeFrame) player.beforeFrame(game);
        run.paused = run.paused || game.Engine().Time().Paused();
        bot.Step();
        if (bot.RacesPlayed() >= kRaces || bot.GaveUp()) break;
        runner.StepFrame();
    }
    EXPECT_EQ(bot.RacesPlayed(), kRaces);
    RaceEvents::Of(game.Engine()).RemoveListener(finishes);
    run.log = log.Lines();
    run.finishes = finishes.order;
    return run;
}

// The shipped game played from one seed: without the player's controls; with them at their
// defaults; with every setting that only changes what the player sees, hears and feels set
// otherwise; and with the first race paused twice by the P key.
class PlayerControlsRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const GameContent content = ShippedGameContent();
        Player bare;
        bare.tools.withoutPlayerControls = true;
        without = new SeededRun(Play(content, bare));
        defaults = new SeededRun(Play(content, Player{}));
        Player looks;
        looks.beforeLaunch = [](Game& game) {
            PlayerSettings& settings = game.Assets().player;
            settings.soundOn = false;
            settings.volume = 0.4f;
            settings.musicOn = false;
            settings.hapticsOn = false;
            settings.ballMarkings = true;
        };
        otherwise = new SeededRun(Play(content, looks));
        Player pausing;
        int racingFrames = 0;
        pausing.beforeFrame = [&racingFrames](Game& game) {
            const auto* pause = game.Engine().FindFirstObjectOfType<PauseControl>();
            if (!pause || !pause->pauseButton->GetObject().ActiveInHierarchy()) return;
            // Paused twice in the first race, each time for 300 frames: during the three
            // seconds before the balls' release, and well into the race.
            ++racingFrames;
            if (racingFrames == 60 || racingFrames == 360 || racingFrames == 900 ||
                racingFrames == 1200)
                game.Engine().GetInput().QueueKeyDown(engine::Key::P);
        };
        paused = new SeededRun(Play(content, pausing));
    }
    static void TearDownTestSuite() {
        for (SeededRun* run : {without, defaults, otherwise, paused}) delete run;
    }

    static inline SeededRun* without = nullptr;
    static inline SeededRun* defaults = nullptr;
    static inline SeededRun* otherwise = nullptr;
    static inline SeededRun* paused = nullptr;
};

}  // namespace

TEST_F(PlayerControlsRun, AtTheirDefaultsThePlayersControlsLeaveASeededRunsLogAsItWas) {
    ASSERT_GT(without->log.size(), 100u);
    EXPECT_EQ(std::count(without->log.begin(), without->log.end(), "Animation Done"), kRaces);
    EXPECT_EQ(defaults->log, without->log);
}

TEST_F(PlayerControlsRun, WhatOnlyTheEyesEarsAndHandsNoticeLeavesTheRaceAlone) {
    EXPECT_EQ(otherwise->log, without->log);
}

TEST_F(PlayerControlsRun, ARacePausedAndResumedFinishesAsItWouldHave) {
    EXPECT_TRUE(paused->paused);
    ASSERT_GE(defaults->finishes.size(), 2u);
    EXPECT_EQ(paused->finishes, defaults->finishes);
    EXPECT_EQ(paused->log, defaults->log);
}
