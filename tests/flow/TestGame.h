#pragma once

#include <gtest/gtest.h>

#include <utility>

#include "betting/BetManager.h"
#include "contentreader/GameContent.h"
#include "economy/IncrementalButton.h"
#include "economy/IncrementalHolder.h"
#include "economy/LevelEndPanel.h"
#include "economy/MoneyFixture.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "flow/UIManager.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/sdk/RecordingEventSink.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerClicks.h"
#include "ranking/LeaderBoard.h"
#include "scenes/GameAssets.h"
#include "scenes/GameScenes.h"
#include "services/AudioManager.h"
#include "support/TestContent.h"

// One launch of the game on a save folder, headless: the game's own loading and level scenes,
// built from the tests' content set (tests/content: three balls, four short straight tracks,
// two level scenes that loop back to the first, bets that pay one and a half times the stake)
// or from another content set, such as the shipped one, with sound, haptics and the publisher's
// calls recorded, and with a developer's tools when asked, and without the records the game
// keeps of its races when told. A test may change the content or the assets before Launch.
struct TestGame : GameSession {
    explicit TestGame(const SaveFolder& saves, GameContent gameContent = TestContent(),
                      DeveloperTools tools = {}, RaceKeeping keeping = {})
        : GameSession(saves),
          content(std::move(gameContent)),
          assets(content, storage),
          sdk(sdk::InstallRecordingSdk(engine)),
          audio(audio::InstallRecordingAudio(engine)) {
        physics::PhysicsWorld::Install(engine);
        RegisterGameScenes(engine, content, assets, storage, tools, keeping);
    }

    // Opens the loading scene, as the game does at launch, and waits for the level scene.
    void Launch() {
        engine.OpenScene(kLoadingSceneName);
        ASSERT_TRUE(
            runner.StepUntil([&] { return engine.ActiveSceneName().starts_with("Level"); }, 5.0));
        runner.StepFrame();
    }

    [[nodiscard]] UIManager& Ui() { return *UIManager::Instance(engine); }
    [[nodiscard]] UIManager::UIPanels& Panels() { return Ui().uIPanels; }
    [[nodiscard]] IncrementalHolder& Holder() { return assets.money; }
    [[nodiscard]] LeaderBoard& Board() const { return *LeaderBoard::Instance; }

    // A player's click on the button, routed at the next frame.
    void Click(const ui::Button& button) {
        ui::Click(button);
        runner.StepFrame();
    }
    // Lets a pop-in of the panels finish, so that a click lands where the button is drawn.
    void Settle() { runner.StepSeconds(0.6); }

    GameContent content;
    GameAssets assets;
    sdk::RecordingEventSink& sdk;
    audio::RecordingAudioBackend& audio;
};
