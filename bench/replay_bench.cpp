// What recording races costs, at 8, 100 and 1,000 balls: the recorder's work per physics step
// (a minute of race, one step a frame, timed with the recorder and without it, its share being
// the difference), writing the recording at the race's end (encoding and the data folder's whole
// write to disk), and reading one back (the whole file checked) when a Replay is offered.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "betting/BetManager.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Canvas.h"
#include "race/Ball.h"
#include "race/RaceEvents.h"
#include "replay/RaceRecorder.h"
#include "replay/RaceRecordings.h"
#include "scenes/BetBoardRecipes.h"
#include "scenes/StandingsRecipes.h"
#include "standings/BallLeaderBoard.h"
#include "standings/CameraManager.h"
#include "support/TempStorage.h"

namespace {

constexpr int kRaceSteps = 3000;

// A level scene in the middle of a race of `balls` balls: the camera director, the bet board,
// the standings following the top row, and with `recording` the race recorder; the balls move
// down the course a little every step.
struct RecordedRace {
    RecordedRace(int balls, bool recording) : recordings(saves.Storage()) {
        tween::Install(engine);
        physics::PhysicsWorld::Install(engine).SetGravity(glm::vec3(0.0f));
        engine.RegisterScene("Level1", [&](engine::Engine& e) {
            engine::SceneObject& canvas = e.CreateObject("Canvas");
            canvas.AddComponent<ui::Canvas>();
            CameraManager& director = BuildCameraDirector(e);
            BetManager& bets = BuildBetBoard(e, canvas, 1.5f);
            board = &BuildStandings(e, canvas, 4);
            if (recording) {
                auto& recorder = e.CreateObject("Recorder").AddComponent<RaceRecorder>(recordings);
                recorder.camera =
                    director.GetObject().GetComponentInChildren<camera::OutputCamera>();
            }
            race = std::make_shared<BallDataList>();
            BallDataList betCopies;
            for (int i = 0; i < balls; ++i) {
                auto ball = std::make_shared<BallData>();
                ball->ballIndex = i;
                ball->ballName = "Ball " + std::to_string(i);
                betCopies.push_back(ball->GetBallData());
                engine::SceneObject& object = e.CreateObject(ball->ballName);
                auto& spawned = object.AddComponent<Ball>();
                // A ball is built with its look and its body. Apart and weightless, the bodies
                // leave the moves of the race to the steps below.
                object.GetTransform().SetLocalPosition(
                    glm::vec3(3.0f * static_cast<float>(i), 0, 0));
                spawned.meshRenderer = object.AddComponent<engine::MeshRenderer>(
                    engine::MeshRenderer::MeshKind::Sphere, glm::vec3(1.0f));
                spawned._rb =
                    object.AddComponent<physics::RigidBody>(physics::RigidBody::Settings{});
                spawned.SetEnabled(false);
                ball->ball = &spawned;
                race->push_back(ball);
            }
            bets.Init(betCopies);
        });
        engine.OpenScene("Level1");
        engine.Frame(engine::kHeadlessFrameTicks);
        board->Reset();
        board->GenerateAllLeaderBoardData(race);
        board->SetFollowIndex(0);
        events = &RaceEvents::Of(engine);
    }

    // The race ends, and its recording is kept in the next frame.
    void EndRace() {
        events->RaceEnded();
        engine.Frame(engine::kHeadlessFrameTicks);
    }

    // A minute of race, one physics step a frame.
    void RunRace() {
        events->BallsReleased(*race);
        for (int step = 0; step < kRaceSteps; ++step) {
            for (size_t i = 0; i < race->size(); ++i) {
                engine::Transform& at = (*race)[i]->ball->GetTransform();
                at.SetLocalPosition(at.LocalPosition() +
                                    glm::vec3(0.001f * static_cast<float>(i % 7), 0.0f, 0.02f));
            }
            engine.Frame(engine::kPhysicsStepTicks);
        }
    }

    TempStorage saves;
    RaceRecordings recordings;
    engine::Engine engine;
    BallLeaderBoard* board = nullptr;
    SharedBallDataList race;
    RaceEvents* events = nullptr;
};

void BM_RaceSteps(benchmark::State& state) {
    RecordedRace race(static_cast<int>(state.range(0)), state.range(1) != 0);
    for (auto _ : state) race.RunRace();
    state.counters["seconds_per_step"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kRaceSteps,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}

// The recording of a minute's race, kept over and over: what the race's end adds to its frame.
void BM_KeepRecording(benchmark::State& state) {
    RecordedRace race(static_cast<int>(state.range(0)), true);
    race.RunRace();
    race.EndRace();
    const std::shared_ptr<const RaceRecording> kept = race.recordings.Newest();
    if (!kept) return state.SkipWithError("the race was not kept");
    for (auto _ : state) race.recordings.Keep(*kept);
    state.counters["bytes"] = static_cast<double>(kept->EncodedSize());
}

// The newest recording read back and checked whole, as a launch does before offering it.
void BM_ReadRecording(benchmark::State& state) {
    RecordedRace race(static_cast<int>(state.range(0)), true);
    race.RunRace();
    race.EndRace();
    for (auto _ : state) {
        RaceRecordings fresh(race.saves.Storage());
        benchmark::DoNotOptimize(fresh.Newest());
    }
}

}  // namespace

BENCHMARK(BM_RaceSteps)
    ->ArgsProduct({{8, 100, 1000}, {0, 1}})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeepRecording)->Arg(8)->Arg(1000)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRecording)->Arg(8)->Arg(1000)->Unit(benchmark::kMillisecond);
