#pragma once

#include <memory>
#include <string>
#include <vector>

#include "betting/BetManager.h"
#include "economy/MoneyFixture.h"
#include "flow/GameData.h"
#include "flow/GameManager.h"
#include "flow/GameSettings.h"
#include "flow/LevelData.h"
#include "flow/LevelManager.h"
#include "flow/UIManager.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Picture.h"
#include "platform/sdk/RecordingEventSink.h"
#include "race/CheckPoint.h"
#include "race/Track.h"
#include "ranking/LeaderBoardData.h"
#include "scenes/BetBoardRecipes.h"
#include "scenes/CourseRecipes.h"
#include "scenes/LevelUiRecipes.h"
#include "scenes/RaceRecipes.h"
#include "scenes/StandingsRecipes.h"
#include "scenes/UiPieces.h"
#include "services/AudioManager.h"
#include "support/RampCourse.h"

// The game as a player meets it in a window, built from the scene recipes: the loading scene
// and two level scenes of a four-segment course (Course), eight coloured balls with their
// previews, all of them racing, three tracks unlocked, the whole level UI.
// Sound and haptics are recorded, so the window needs no sound device.
struct WindowGame : GameSession {
    // The name labels the ball, its material and its preview picture, and the colour is shared by
    // the last two, which lets a screenshot check compare a preview or a rolling ball with a known
    // colour.
    struct Roster {
        const char* name;
        glm::vec4 color;
    };
    static constexpr Roster kBalls[] = {
        {"Ruby", {0.9f, 0.16f, 0.2f, 1.0f}},    {"Azure", {0.15f, 0.45f, 0.95f, 1.0f}},
        {"Clover", {0.16f, 0.72f, 0.3f, 1.0f}}, {"Sunny", {0.98f, 0.8f, 0.12f, 1.0f}},
        {"Violet", {0.6f, 0.3f, 0.9f, 1.0f}},   {"Tiger", {1.0f, 0.5f, 0.1f, 1.0f}},
        {"Rosie", {0.98f, 0.45f, 0.7f, 1.0f}},  {"Frost", {0.25f, 0.85f, 0.9f, 1.0f}},
    };

    explicit WindowGame(const SaveFolder& saves, float loadingSeconds = 1.0f)
        : GameSession(saves),
          money(storage),
          levelData(storage),
          gameData(storage),
          rank(storage),
          sdk(sdk::InstallRecordingSdk(engine)),
          audio(audio::InstallRecordingAudio(engine)) {
        physics::PhysicsWorld::Install(engine);
        // Starts from an empty collection, so that the indices below match the positions in the
        // roster.
        money.balls.ballDataCollection.clear();
        for (const Roster& entry : kBalls) {
            BallData ball;
            // The size before the push is the new ball's index: Ruby gets 0 and Frost, the eighth,
            // gets 7.
            ball.ballIndex = static_cast<int>(money.balls.ballDataCollection.size());
            ball.ballName = entry.name;
            ball.ballMaterial =
                std::make_shared<const engine::Material>(engine::Material{entry.name, entry.color});
            ball.ballPreview = std::make_shared<const engine::Picture>(
                engine::Picture{entry.name, entry.color, ""});
            money.balls.ballDataCollection.push_back(ball);
        }
        // The saved count equals the roster's size, 8. The window tests depend on it: eight balls
        // race, and the one-more-ball upgrade cannot be bought.
        preferences.SetInt("BallCount", static_cast<int>(std::size(kBalls)));
        preferences.SetInt("TrackDataSave", 2);
        // A returning player: the bets and upgrades are on show from the first race.
        preferences.SetInt(UIManager::kFirstStartKey, 1);
        money.holder.money = 1250;
        // Matches the two level scenes registered below; change them together.
        levelData.levelCount = 2;
        settings.loadingTime = loadingSeconds;
        // The builder captures this object's address, so the object must stay where it is and
        // outlive any opening of its scenes. A copy would still build from the original's members.
        engine.RegisterScene("Loading", [this](engine::Engine& e) { BuildLoadingScene(e); });
        for (const char* level : {"Level1", "Level2"})
            engine.RegisterScene(level, [this](engine::Engine& e) { BuildLevelScene(e); });
    }

    // The tests' ramp course over the four tracks of the money assets, wide enough for the
    // bench's three rows of three, with a bumper in the middle of the first track's last ramp.
    static CourseLayout Course() {
        CourseLayout course = RampCourse(4, 3, 3);
        PieceLayout& bumpers = course.segments[0].pieces[2];
        bumpers.kind = "bumpers";
        bumpers.rows = 1;
        bumpers.spacing = 3.4f;
        bumpers.bumperRadius = 0.6f;
        return course;
    }

    [[nodiscard]] FlowAssets Flow() {
        return FlowAssets{storage, gameData, settings, rank, levelData, money.holder};
    }

    void BuildLoadingScene(engine::Engine& e) {
        e.CreateObject("LevelManager").AddComponent<LevelManager>(levelData);
        engine::SceneObject& canvas = UiCanvas(e, "Canvas");
        UiEventSystem(e);
        BuildLoadingUi(e, canvas, Flow());
    }

    void BuildLevelScene(engine::Engine& e) {
        e.CreateObject("LevelManager").AddComponent<LevelManager>(levelData);
        e.CreateObject("GameManager").AddComponent<GameManager>();
        BuildGameplaySettings(e);
        engine::SceneObject& soundObject = e.CreateObject("AudioManager");
        auto& sounds = soundObject.AddComponent<AudioManager>();
        for (Audio name : {Audio::Win, Audio::Lose, Audio::Clicked}) {
            Sound sound;
            sound.name = name;
            sound.clip = std::make_shared<audio::AudioClip>(
                audio::AudioClip{AudioName(name), 44100, {0.0f}});
            sounds.sounds.push_back(sound);
        }

        const BuiltCourse course = BuildCourse(e, Course(), {});
        BuildTrackManager(e, course.bench, money.tracks, money.balls, course.tracks);
        BuildCameraDirector(e);

        engine::SceneObject& canvas = UiCanvas(e, "Canvas");
        UiEventSystem(e);
        BuildStandings(e, canvas, 3);
        BuildLevelUi(e, canvas, Flow(), 2.0f);
        BuildRankingBoard(e, canvas, rank, 20);
    }

    // The asset members are initialised in the order declared here, whatever the constructor's
    // list says, so keep the two in step.
    MoneyAssets money;
    LevelData levelData;
    GameSettings settings;
    GameData gameData;
    LeaderBoardData rank;
    sdk::RecordingEventSink& sdk;
    audio::RecordingAudioBackend& audio;
};
