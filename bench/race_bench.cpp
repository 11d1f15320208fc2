/*
 * Each benchmark iteration builds a fresh engine, saves, track and standings, then times only the
 * run from the restart call until the event sink holds two lines. Building and tearing down happen
 * with the timer paused. Game time is summed over the iterations, and both reported counters
 * derive from that sum.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/HeadlessRunner.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/sdk/RecordingEventSink.h"
#include "platform/storage/Saves.h"
#include "platform/ui/Text.h"
#include "race/BallBench.h"
#include "race/BallDataHolder.h"
#include "race/Track.h"
#include "race/TrackDataHolder.h"
#include "race/TrackManager.h"
#include "scenes/CourseRecipes.h"
#include "scenes/RaceRecipes.h"
#include "standings/BallLeaderBoard.h"
#include "support/RampCourse.h"
#include "support/SaveFolder.h"

// A whole 5-ball race on the tests' three-segment ramp course, headless, from the start button to
// the race's end: how many times faster than real time it runs on one core.

namespace {

// Members are built in declaration order, whatever the initializer list says: the engine comes
// first because the saves need its log, and the two holders follow the saves whose storage they
// take.
struct Course {
    explicit Course(const std::filesystem::path& root)
        : saves(std::move(*storage::DataFolder::Open(root, engine.GetLog())), engine.GetLog()),
          roster(saves.storage),
          trackData(saves.storage),
          world(physics::PhysicsWorld::Install(engine)),
          sdk(sdk::InstallRecordingSdk(engine)),
          runner(engine) {
        // A fixed seed starts every iteration from the same random sequence, so that runs stay
        // comparable.
        engine.GetRandom().Seed(11);
        saves.preferences.SetInt("BallCount", 5);
        saves.preferences.SetInt("TrackDataSave", 2);
        // Indices 0 to 4 match the BallCount of 5 above, and the next loop's 0 to 2 match the
        // three segments.
        for (int i = 0; i < 5; ++i) roster.ballDataCollection.push_back(BallData{.ballIndex = i});
        for (int i = 0; i < 3; ++i) trackData.trackDataCollection.push_back({.trackIndex = i});
        // The builder captures this object by reference and fills in `race`, which is null until
        // it runs, so a Course must stay at one address.
        engine.RegisterScene("Course", [&](engine::Engine& e) {
            BuildGameplaySettings(e);
            const BuiltCourse course = BuildCourse(e, RampCourse(3), {});
            BallBench& bench = course.bench;
            const std::vector<Track*>& tracks = course.tracks;
            engine::SceneObject& standings = e.CreateObject("Standings");
            BallLeaderBoard& board = standings.AddComponent<BallLeaderBoard>();
            engine::SceneObject& row = e.CreateObject("Row", &standings);
            LeaderBoardPart part;
            part.nameText = e.CreateObject("Name", &row).AddComponent<ui::Text>();
            part.winText = e.CreateObject("Win", &row).AddComponent<ui::Text>();
            board.leaderBoardParts.push_back(part);
            race = &BuildTrackManager(e, bench, trackData, roster, tracks);
        });
        engine.OpenScene("Course");
        runner.StepFrame();
    }

    engine::Engine engine;
    storage::Saves saves;
    BallDataHolder roster;
    TrackDataHolder trackData;
    physics::PhysicsWorld& world;
    sdk::RecordingEventSink& sdk;
    engine::HeadlessRunner runner;
    TrackManager* race = nullptr;
};

void BM_FullRaceHeadless(benchmark::State& state) {
    const SaveFolder root;
    double gameSeconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto course = std::make_unique<Course>(root.Root());
        // Read after the constructor's own frame, so that frame does not count as race time.
        const double startedAt = course->engine.Time().Seconds();
        state.ResumeTiming();

        course->race->RestartGame();
        // The start call, then the finish call once the race is over.
        const bool ended =
            course->runner.StepUntil([&] { return course->sdk.Lines().size() >= 2; }, 60.0);

        state.PauseTiming();
        if (!ended) state.SkipWithError("the race did not end within a minute of game time");
        gameSeconds += course->engine.Time().Seconds() - startedAt;
        // Destroyed before the next iteration opens the same save folder, and outside the timed
        // part.
        course.reset();
        state.ResumeTiming();
    }
    state.counters["race_seconds"] =
        benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
    // Divides game seconds by the measured CPU time: 30 game seconds run in 0.1 s would show as
    // 300.
    state.counters["x_realtime"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}

BENCHMARK(BM_FullRaceHeadless)->Unit(benchmark::kMillisecond);

}  // namespace
