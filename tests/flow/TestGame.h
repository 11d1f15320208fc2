#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "betting/BetManager.h"
#include "economy/IncrementalButton.h"
#include "economy/IncrementalHolder.h"
#include "economy/LevelEndPanel.h"
#include "economy/MoneyFixture.h"
#include "flow/GameData.h"
#include "flow/GameManager.h"
#include "flow/GameSettings.h"
#include "flow/LevelData.h"
#include "flow/LevelManager.h"
#include "flow/UIManager.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/sdk/RecordingEventSink.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerClicks.h"
#include "ranking/LeaderBoard.h"
#include "ranking/LeaderBoardData.h"
#include "scenes/BetBoardRecipes.h"
#include "scenes/LevelUiRecipes.h"
#include "scenes/RaceRecipes.h"
#include "scenes/StandingsRecipes.h"
#include "scenes/UiPieces.h"
#include "services/AudioManager.h"

// Every data asset of the game, with the authored values of these tests: the money assets,
// two level scenes that loop back to the first, a one-second loading panel and a tutorial
// on the first three levels.
struct GameAssets {
    explicit GameAssets(const storage::Storage& storage)
        : money(storage), levelData(storage), gameData(storage), rank(storage) {
        // Bets pay double, so a stake on every ball always wins its stake back once more.
        money.holder.money = 200;
        levelData.levelCount = 2;
        settings.loadingTime = 1.0f;
        settings.tutorialActive = true;
        settings.tutorialLevelCount = 3;
        settings.maxTutorialTime = 2.0f;
        settings.tutorialTypes = TutorialTypes::Swerve;
        gameData.money = 5.0f;
    }

    [[nodiscard]] FlowAssets Flow(const storage::Storage& storage) {
        return FlowAssets{storage, gameData, settings, rank, levelData, money.holder};
    }

    MoneyAssets money;
    LevelData levelData;
    GameSettings settings;
    GameData gameData;
    LeaderBoardData rank;
    float odd = 2.0f;
};

// One launch of the game on a save folder, headless: the loading scene "Loading" and the level
// scenes "Level1" and "Level2", each a short course of up to three segments (tracks 0, 1 and 2
// along one chain) with a five-place bench, and the whole level UI.
struct TestGame : GameSession {
    explicit TestGame(const SaveFolder& saves)
        : GameSession(saves),
          assets(storage),
          sdk(sdk::InstallRecordingSdk(engine)),
          audio(audio::InstallRecordingAudio(engine)) {
        physics::PhysicsWorld::Install(engine);
        engine.RegisterScene("Loading", [this](engine::Engine& e) { BuildLoadingScene(e); });
        for (const char* level : {"Level1", "Level2"})
            engine.RegisterScene(level, [this](engine::Engine& e) { BuildLevelScene(e); });
    }

    void BuildLoadingScene(engine::Engine& e) {
        LevelManagerFor(e);
        engine::SceneObject& canvas = UiCanvas(e, "Canvas");
        UiEventSystem(e);
        BuildLoadingUi(e, canvas, assets.Flow(storage));
    }

    void BuildLevelScene(engine::Engine& e) {
        LevelManagerFor(e);
        e.CreateObject("GameManager").AddComponent<GameManager>();
        BuildGameplaySettings(e);
        SoundsFor(e);

        std::vector<Track*> tracks;
        TrackSegmentLayout segment;
        for (int index = 0; index < 3; ++index) {
            segment.trackIndex = index;
            segment.length = 14.0f;
            segment.checkPointCount = 2;
            tracks.push_back(&BuildTrackSegment(e, segment));
            segment.start = SegmentEnd(segment);
        }
        BenchLayout benchLayout;
        BallBench& bench = BuildBench(e, benchLayout, BallTemplate());
        BuildTrackManager(e, bench, assets.money.tracks, assets.money.balls, tracks);
        BuildCameraDirector(e);

        engine::SceneObject& canvas = UiCanvas(e, "Canvas");
        UiEventSystem(e);
        BuildStandings(e, canvas, 3);
        BetManager& bets = BuildBetBoard(e, canvas, assets.odd);
        BuildLevelUi(e, canvas, assets.Flow(storage), bets);
        BuildRankingBoard(e, canvas, assets.rank, 20);
    }

    void LevelManagerFor(engine::Engine& e) {
        e.CreateObject("LevelManager").AddComponent<LevelManager>(assets.levelData);
    }

    void SoundsFor(engine::Engine& e) {
        engine::SceneObject& object = e.CreateObject("AudioManager");
        auto& sounds = object.AddComponent<AudioManager>();
        for (Audio name : {Audio::Win, Audio::Lose, Audio::Clicked}) {
            Sound sound;
            sound.name = name;
            sound.clip = std::make_shared<audio::AudioClip>(
                audio::AudioClip{AudioName(name), 44100, {0.0f}});
            sounds.sounds.push_back(sound);
        }
    }

    // Opens the loading scene, as the app does at launch, and waits for the level scene.
    void Launch() {
        engine.OpenScene("Loading");
        ASSERT_TRUE(
            runner.StepUntil([&] { return engine.ActiveSceneName().starts_with("Level"); }, 5.0));
        runner.StepFrame();
    }

    [[nodiscard]] UIManager& Ui() { return *UIManager::Instance(engine); }
    [[nodiscard]] UIManager::UIPanels& Panels() { return Ui().uIPanels; }
    [[nodiscard]] IncrementalHolder& Holder() { return assets.money.holder; }
    [[nodiscard]] LeaderBoard& Board() const { return *LeaderBoard::Instance; }

    // A player's click on the button, routed at the next frame.
    void Click(const ui::Button& button) {
        ui::Click(button);
        runner.StepFrame();
    }
    // Lets a pop-in of the panels finish, so that a click lands where the button is drawn.
    void Settle() { runner.StepSeconds(0.6); }

    GameAssets assets;
    sdk::RecordingEventSink& sdk;
    audio::RecordingAudioBackend& audio;
};
