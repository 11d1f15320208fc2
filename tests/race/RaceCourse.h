#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/physics/PhysicsWorld.h"
#include "platform/sdk/RecordingEventSink.h"
#include "platform/storage/Saves.h"
#include "race/BallBench.h"
#include "race/BallDataHolder.h"
#include "race/Track.h"
#include "race/TrackDataHolder.h"
#include "race/TrackManager.h"
#include "scenes/CourseRecipes.h"
#include "scenes/RaceRecipes.h"
#include "standings/BallLeaderBoard.h"
#include "standings/CameraManager.h"
#include "support/SaveFolder.h"
#include "support/TestEngine.h"

struct CourseOptions {
    // Stored before the scene opens; absent keys keep the game's defaults.
    std::optional<int> ballCount{};
    std::optional<int> trackDataSave{};
    // Ball indexes of the roster, deliberately not its positions.
    std::vector<int> rosterIndexes{10, 11, 12, 13, 14};
    int segments = 3;
    int spawnRows = 2;
    int spawnColumns = 3;
    // The live standings, which keep the progress scores and mark the balls lost in lava.
    // Without them a stand-in on every ball does the marking.
    bool standings = false;
    int standingsRows = 1;
    // The camera director with its three cameras; without it the race's camera calls are
    // skipped.
    bool cameraDirector = false;
    // Runs on every ball clone as it is built, before its creation calls.
    std::function<void(engine::SceneObject& ball)> decorateBall{};
    uint64_t seed = 7;
};

// Stands in for the live standings where a test has none: the standings mark a ball lost in
// lava as done in the race's list just before the lava deactivates it.
class LavaStandIn : public engine::Behaviour {
protected:
    void OnDisable() override;
};

// One launch of the game on a level scene with the test course (RampCourse: three segments of
// three ramps, the middle one of track 1 a lava pit), built by the game's course builder, a
// gameplay-settings object, the standings and the race manager, over real Bullet physics and
// a recording publisher SDK.
struct RaceCourse : TestEngine, storage::Saves {
    RaceCourse(const SaveFolder& saves, CourseOptions options = {});

    // A point of an object's own frame in the world, and its forward axis there: down the
    // slope for a gate, a finish line or a lava pit.
    [[nodiscard]] static glm::vec3 InFrameOf(const engine::SceneObject& object,
                                             const glm::vec3& local);
    [[nodiscard]] static glm::vec3 ForwardOf(const engine::SceneObject& object);
    // Where a ball rests on the floor `before` units up the slope from a gate or finish line,
    // `across` to its left, and the velocity that rolls it down at 4 units a second.
    [[nodiscard]] static glm::vec3 BeforeLine(const engine::SceneObject& line, float across,
                                              float before);
    [[nodiscard]] static glm::vec3 RollingDown(const engine::SceneObject& line) {
        return ForwardOf(line) * 4.0f;
    }

    [[nodiscard]] std::vector<Ball*> Balls() const;
    [[nodiscard]] BallData& Record(size_t position) const {
        return *(*race->BallDataContainer())[position];
    }
    // Publisher SDK events whose line names `event` ("started", "finished").
    [[nodiscard]] int SdkEvents(const std::string& event) const;
    // Takes a ball's body out of the world and puts it back at `position`: bodies rejoin
    // where their object stands.
    static void Place(Ball& ball, const glm::vec3& position, const glm::vec3& velocity);
    [[nodiscard]] Finish& LastFinish() const;
    // The object the live camera looks at; none without a camera director.
    [[nodiscard]] engine::SceneObject* Watched() const;
    void StepUntilReleased() { runner.StepSeconds(3.0); }

    CourseOptions options;
    BallDataHolder roster;
    TrackDataHolder trackData;
    physics::PhysicsWorld& world;
    sdk::RecordingEventSink& sdk;

    CourseLayout layout;
    TrackManager* race = nullptr;
    BallBench* bench = nullptr;
    BallLeaderBoard* board = nullptr;
    CameraManager* camera = nullptr;
    std::vector<Track*> tracks;
};
