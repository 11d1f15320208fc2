/*
 * Sets up a complete race for tests without the game's own level: a save folder, a roster, track
 * data and a ramp layout go into a scene that the constructor registers and opens. Building that
 * scene fills the pointers tests work through, such as bench, tracks, board and race. The static
 * helpers turn points in an object's frame into world positions and put balls there, while the
 * others read the state back. LavaStandIn marks lost balls as finished on courses without
 * standings.
 */
#include "race/RaceCourse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <glm/mat4x4.hpp>

#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Text.h"
#include "race/Ball.h"
#include "race/Finish.h"
#include "scenes/StandingsRecipes.h"
#include "support/RampCourse.h"

// The storage base already takes the engine's log, so the engine has to be constructed before it.
// The options are moved into the member, so the body must read `options` and not the parameter.
RaceCourse::RaceCourse(const SaveFolder& saves, CourseOptions courseOptions)
    : storage::Saves(std::move(*storage::DataFolder::Open(saves.Root(), engine.GetLog())),
                     engine.GetLog()),
      options(std::move(courseOptions)),
      roster(storage),
      trackData(storage),
      world(physics::PhysicsWorld::Install(engine)),
      sdk(sdk::InstallRecordingSdk(engine)) {
    // Seed, preferences, roster and track data all have to be in place before OpenScene at the
    // end, since the scene is built from them.
    engine.GetRandom().Seed(options.seed);
    // An option left unset writes nothing, so a value already in the save folder stays in force.
    if (options.ballCount) preferences.SetInt("BallCount", *options.ballCount);
    if (options.trackDataSave) preferences.SetInt("TrackDataSave", *options.trackDataSave);
    // A ball's index need not be its position: the finish tests find balls 10, 11 and 12 at
    // positions 0, 1 and 2, which exposes code that mixes up the two.
    for (int index : options.rosterIndexes)
        roster.ballDataCollection.push_back(
            BallData{.ballIndex = index, .ballName = "Ball " + std::to_string(index)});
    for (int i = 0; i < options.segments; ++i)
        trackData.trackDataCollection.push_back({.trackIndex = i});

    // A layout that fails the check below is reported as a nonfatal failure, and the scene is
    // still built.
    layout = RampCourse(options.segments, options.spawnRows, options.spawnColumns);
    std::vector<int> trackIndexes;
    for (const TrackDataHolder::TrackData& entry : trackData.trackDataCollection)
        trackIndexes.push_back(entry.trackIndex);
    // The spawn points against the roster are a test's own business (BenchFitsRoster).
    if (const storage::Result<void> checked = CheckCourseLayout(
            layout, {options.spawnRows * options.spawnColumns, trackIndexes}, "RampCourse");
        !checked)
        ADD_FAILURE() << checked.ErrorMessage();

    engine::Template ballTemplate =
        [base = BallTemplate(), decorate = options.decorateBall,
         standIn = !options.standings](engine::Engine& e) -> engine::SceneObject& {
        engine::SceneObject& ball = base(e);
        // Added only without standings, and before the decorator, which therefore sees the ball
        // with its other components in place.
        if (standIn) ball.AddComponent<LavaStandIn>();
        if (decorate) decorate(ball);
        return ball;
    };
    // Each run of this builder sets the members anew, so pointers copied from them belong to one
    // opening of the scene. It captures `this`, so the course must stay where it is.
    engine.RegisterScene("Course", [this, ballTemplate](engine::Engine& e) {
        BuildGameplaySettings(e);
        BuiltCourse built = BuildCourse(e, layout, {}, ballTemplate);
        bench = &built.bench;
        tracks = built.tracks;
        if (options.standings) {
            engine::SceneObject& standings = e.CreateObject("Standings");
            board = &standings.AddComponent<BallLeaderBoard>();
            for (int i = 0; i < options.standingsRows; ++i) {
                engine::SceneObject& row = e.CreateObject("Row " + std::to_string(i), &standings);
                LeaderBoardPart part;
                part.nameText = e.CreateObject("Name", &row).AddComponent<ui::Text>();
                part.winText = e.CreateObject("Win", &row).AddComponent<ui::Text>();
                board->leaderBoardParts.push_back(part);
            }
        }
        if (options.cameraDirector) camera = &BuildCameraDirector(e);
        // Comes last because it takes the bench and the tracks built above.
        race = &BuildTrackManager(e, *bench, trackData, roster, tracks);
    });
    engine.OpenScene("Course");
}

glm::vec3 RaceCourse::InFrameOf(const engine::SceneObject& object, const glm::vec3& local) {
    // The 1 in the fourth component makes the matrix apply the object's position as well as its
    // rotation.
    return glm::vec3(object.GetTransform().WorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 RaceCourse::ForwardOf(const engine::SceneObject& object) {
    // Uses the rotation alone, so neither position nor scale changes the direction's unit length.
    return object.GetTransform().WorldRotation() * glm::vec3(0.0f, 0.0f, 1.0f);
}

glm::vec3 RaceCourse::BeforeLine(const engine::SceneObject& line, float across, float before) {
    // A gate and a finish line stand on the floor, their middle this high above it; the ball's
    // centre rests a hair above its radius.
    const float middleHeight = line.GetComponent<physics::BoxCollider>()->HalfExtents().y;
    // For a half height of 1 the local y is 0.6 - 1 = -0.4, which is 0.6 above the floor. Forward
    // is +z, so a `before` of 2.5 becomes z = -2.5, on the near side.
    return InFrameOf(line, glm::vec3(across, 0.6f - middleHeight, -before));
}

std::vector<Ball*> RaceCourse::Balls() const { return engine.FindObjectsOfType<Ball>(); }

int RaceCourse::SdkEvents(const std::string& event) const {
    // Counts lines, not occurrences, and matches any part of a line. Only the lines are lowered,
    // so `event` must be given in lower case.
    return static_cast<int>(
        std::count_if(sdk.Lines().begin(), sdk.Lines().end(), [&](std::string line) {
            // Works on the lambda's own copy, so the recorded lines keep their case.
            std::transform(line.begin(), line.end(), line.begin(),
                           [](unsigned char c) { return std::tolower(c); });
            return line.find(event) != std::string::npos;
        }));
}

void RaceCourse::Place(Ball& ball, const glm::vec3& position, const glm::vec3& velocity) {
    // The body is off while the transform jumps, so it rejoins the simulation at the new place.
    // The velocity is set last, on the enabled body.
    ball._rb->SetEnabled(false);
    ball.GetTransform().SetWorldPosition(position);
    ball._rb->SetEnabled(true);
    ball._rb->SetVelocity(velocity);
}

void LavaStandIn::OnDisable() {
    // A ball queued for destruction is leaving through a finish, a restart or the race's end; only
    // one that is merely deactivated counts as lost. The manager may already be gone when the
    // scene is torn down.
    if (GetObject().DestroyQueued() || !TrackManager::Instance) return;
    const SharedBallDataList& records = TrackManager::Instance->BallDataContainer();
    const Ball* ball = GetObject().GetComponent<Ball>();
    if (!records || !ball) return;
    for (const std::shared_ptr<BallData>& record : *records) {
        // Compares the object itself and not the ball's index, and stops at the first match.
        if (record->ball == ball) {
            record->isFinished = true;
            return;
        }
    }
}

Finish& RaceCourse::LastFinish() const {
    // Returns the first track, in order, whose object and finish are both active, and falls back
    // to the last track's finish if there is none. The list must not be empty.
    for (Track* track : tracks)
        if (track->GetObject().ActiveSelf() && track->finish->GetObject().ActiveSelf())
            return *track->finish;
    return *tracks.back()->finish;
}

engine::SceneObject* RaceCourse::Watched() const {
    if (!camera) return nullptr;
    const auto number = static_cast<size_t>(camera->CurrentCameraNumber());
    // Camera numbers count from 1, so number 1 is cams[0].
    return camera->cams.at(number - 1)->LookAt().Get();
}
