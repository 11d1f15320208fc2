// The whole game, headless, as the executable runs it: the game opened on a fresh data folder,
// its debug log written to a file, the bot player clicking through the UI.
//
// Stress races, on the benchmarks' own content (bench/content: one wide course with a bench of
// 1,000 spawn points and a roster of 1,000 balls), at 2, 8, 100 and 1,000 balls: the wall time
// of a whole race (start button to next start button), of an ordinary frame (the median), of
// the slowest frame, of the frame that spawns the balls and of the frame that ends the race.
// Every frame must stay under 16 ms, at 1,000 balls too.
//
// A whole race of the shipped game at 8 balls, on the shipped content, the bot playing race
// after race: races per second of wall time, and game time over wall time (run it on one core).
//
// Start-up, on the shipped content: from reading the content files to the end of the first
// frame of the first level scene (the loading scene's time included, run as fast as frames go).
//
// The whole game against its floor: the game's racing frames (from the frame that spawns a
// race's balls to the frame that ends it) against a bare Bullet world replaying, step by step,
// what the game's physics world asked of Bullet in those frames (BulletMirror.h), in the same
// process, best of a few rounds each: at 8 balls on the shipped course, and at 100 and 1,000 on
// the benchmarks' own. And Bullet alone on the shipped course as the game sets it up, against
// the course of triangle meshes and Bullet's general contact path it had before.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/BotPlayer.h"
#include "app/Game.h"
#include "bench/BulletMirror.h"
#include "contentreader/GameContent.h"
#include "platform/core/HeadlessRunner.h"
#include "platform/physics/PhysicsWorld.h"
#include "race/RaceEvents.h"
#include "scenes/GameScenes.h"
#include "support/SaveFolder.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint64_t kSeed = 7;

double Milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

// Tells the benchmark which frames spawned balls: each spawn writes one "increase money" line.
class SpawnWatch final : public engine::LogSink {
public:
    void Write(std::string_view line) override {
        if (line == "increase money") ++spawns;
    }
    int spawns = 0;
};

class RaceEndWatch final : public RaceEvents::Listener {
public:
    explicit RaceEndWatch(RaceEvents& events) : events_(events) { events_.AddListener(*this); }
    ~RaceEndWatch() override { events_.RemoveListener(*this); }
    void RaceEnded() override { ended = true; }
    bool ended = false;

private:
    RaceEvents& events_;
};

// The game on a fresh data folder, playing silently; with a ball count, as a player who has
// bought that many balls.
struct OpenGame {
    OpenGame(const GameContent& content, const SaveFolder& folder, int balls = 0,
             DeveloperTools tools = {}) {
        auto engine = std::make_unique<engine::Engine>();
        engine->GetLog().AddSink(
            std::make_unique<engine::FileLogSink>((folder.Root() / "log.txt").string()));
        spawns = &engine->GetLog().AddSink(std::make_unique<SpawnWatch>());
        auto opened = Game::Open(content, folder.Root() / "data", kSeed, std::move(engine), tools);
        if (!opened) return;
        game = std::move(*opened);
        if (balls > 0) game->Saves().preferences.SetInt("BallCount", balls);
        game->PlaySilently();
    }
    std::unique_ptr<Game> game;
    SpawnWatch* spawns = nullptr;
};

double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

void BM_StressRace(benchmark::State& state) {
    const int balls = static_cast<int>(state.range(0));
    const int races = balls >= 1000 ? 3 : balls >= 100 ? 5 : 10;
    const storage::Result<GameContent> content = LoadGameContent(BALLRACE_BENCH_CONTENT_DIR);
    if (!content) return state.SkipWithError(content.ErrorMessage().c_str());

    std::vector<double> ordinary;
    double slowest = 0.0, spawnFrame = 0.0, raceEndFrame = 0.0, racing = 0.0;
    int racesTimed = 0;
    for (auto _ : state) {
        const SaveFolder folder;
        OpenGame open(*content, folder, balls);
        if (!open.game) return state.SkipWithError("the game did not open");
        Game& game = *open.game;
        RaceEndWatch raceEnd(RaceEvents::Of(game.Engine()));
        BotPlayer bot(game.Engine(), BotPolicy::Idle, kSeed);
        engine::HeadlessRunner runner(game.Engine());
        game.Launch();

        // Frames from the first spawn on: the level scene's opening is start-up, not racing.
        bool racingStarted = false;
        while (bot.RacesPlayed() < races && !bot.GaveUp()) {
            bot.Step();
            const int spawnsBefore = open.spawns->spawns;
            raceEnd.ended = false;
            const Clock::time_point start = Clock::now();
            runner.StepFrame();
            const double ms = Milliseconds(Clock::now() - start);
            const bool spawned = open.spawns->spawns > spawnsBefore;
            racingStarted = racingStarted || spawned;
            if (!racingStarted) continue;
            racing += ms;
            slowest = std::max(slowest, ms);
            if (spawned) {
                spawnFrame = std::max(spawnFrame, ms);
            } else if (raceEnd.ended) {
                raceEndFrame = std::max(raceEndFrame, ms);
            } else {
                ordinary.push_back(ms);
            }
        }
        if (bot.GaveUp()) return state.SkipWithError("the bot gave up");
        // The last race's count came with the click on its next button.
        racesTimed += races;
        state.SetIterationTime(racing / 1000.0);
    }
    state.counters["race_ms"] = racing / racesTimed;
    state.counters["frame_median_ms"] = Median(ordinary);
    state.counters["frame_max_ms"] = slowest;
    state.counters["spawn_frame_ms"] = spawnFrame;
    state.counters["race_end_frame_ms"] = raceEndFrame;
}
BENCHMARK(BM_StressRace)
    ->Arg(2)
    ->Arg(8)
    ->Arg(100)
    ->Arg(1000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_ShippedRace(benchmark::State& state) {
    const int balls = static_cast<int>(state.range(0));
    constexpr int kRaces = 40;
    const storage::Result<GameContent> content = LoadGameContent(BALLRACE_CONTENT_DIR);
    if (!content) return state.SkipWithError(content.ErrorMessage().c_str());

    double wallSeconds = 0.0, gameSeconds = 0.0;
    int racesTimed = 0;
    for (auto _ : state) {
        const SaveFolder folder;
        OpenGame open(*content, folder, balls);
        if (!open.game) return state.SkipWithError("the game did not open");
        Game& game = *open.game;
        BotPlayer bot(game.Engine(), BotPolicy::Idle, kSeed);
        engine::HeadlessRunner runner(game.Engine());
        game.Launch();
        // From the first race's start button on: opening the level is start-up.
        for (int frame = 0; open.spawns->spawns == 0; ++frame) {
            if (frame == 3600) return state.SkipWithError("the first race did not start");
            bot.Step();
            runner.StepFrame();
        }
        const double gameStart = game.Engine().Time().Seconds();
        const Clock::time_point start = Clock::now();
        while (bot.RacesPlayed() < kRaces && !bot.GaveUp()) {
            bot.Step();
            runner.StepFrame();
        }
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        if (bot.GaveUp()) return state.SkipWithError("the bot gave up");
        wallSeconds += wall;
        gameSeconds += game.Engine().Time().Seconds() - gameStart;
        racesTimed += kRaces;
        state.SetIterationTime(wall);
    }
    state.counters["races_per_s"] = racesTimed / wallSeconds;
    state.counters["x_realtime"] = gameSeconds / wallSeconds;
}
BENCHMARK(BM_ShippedRace)->Arg(8)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Races of the game headless, the bot starting each: the wall time of its racing frames (the
// spawn frame to the race-end frame) and the game time they hold. With a recording, the
// physics world's Bullet work is recorded, each step marked racing or not.
struct Racing {
    double wallSeconds = 0.0;
    double gameSeconds = 0.0;
    bool done = false;
};

Racing PlayRaces(const GameContent& content, int balls, int races,
                 bench::BulletRecording* recording = nullptr, DeveloperTools tools = {}) {
    Racing racing;
    const SaveFolder folder;
    OpenGame open(content, folder, balls, tools);
    if (!open.game) return racing;
    Game& game = *open.game;
    if (recording) game.Engine().FindService<physics::PhysicsWorld>()->Watch(recording);
    RaceEndWatch raceEnd(RaceEvents::Of(game.Engine()));
    BotPlayer bot(game.Engine(), BotPolicy::Idle, kSeed);
    engine::HeadlessRunner runner(game.Engine());
    game.Launch();
    bool inRace = false;
    while (bot.RacesPlayed() < races && !bot.GaveUp()) {
        bot.Step();
        const int spawnsBefore = open.spawns->spawns;
        raceEnd.ended = false;
        const size_t firstOp = recording ? recording->OpCount() : 0;
        const double gameBefore = game.Engine().Time().Seconds();
        const Clock::time_point start = Clock::now();
        runner.StepFrame();
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        inRace = inRace || open.spawns->spawns > spawnsBefore;
        if (recording) recording->MarkSince(firstOp, inRace);
        if (inRace) {
            racing.wallSeconds += wall;
            racing.gameSeconds += game.Engine().Time().Seconds() - gameBefore;
        }
        if (raceEnd.ended) inRace = false;
    }
    if (recording) game.Engine().FindService<physics::PhysicsWorld>()->Watch(nullptr);
    racing.done = !bot.GaveUp();
    return racing;
}

// The game's racing frames against the bare Bullet world replaying them, both with a plain
// scan of the touching pairs: the best of a few rounds of each, taken in turns.
void BM_GameOverBulletFloor(benchmark::State& state) {
    const int balls = static_cast<int>(state.range(0));
    const bool shipped = balls <= 9;
    const int races = balls >= 1000 ? 3 : balls >= 100 ? 5 : 40;
    const storage::Result<GameContent> content =
        LoadGameContent(shipped ? BALLRACE_CONTENT_DIR : BALLRACE_BENCH_CONTENT_DIR);
    if (!content) return state.SkipWithError(content.ErrorMessage().c_str());

    bench::BulletRecording recording;
    const Racing recorded = PlayRaces(*content, balls, races, &recording);
    if (!recorded.done) return state.SkipWithError("the bot gave up");
    double game = 1e30, floor = 1e30;
    bool identical = true;
    for (auto _ : state) {
        for (int round = 0; round < 3; ++round) {
            game = std::min(game, PlayRaces(*content, balls, races).wallSeconds);
            const bench::BulletRecording::Replay replay =
                recording.Run(physics::ContactPath::Analytic, true);
            floor = std::min(floor, replay.racingSeconds);
            identical = identical && replay.trace == recording.Trace();
        }
        state.SetIterationTime(game);
    }
    state.counters["game_over_floor"] = game / floor;
    state.counters["game_x_realtime"] = recorded.gameSeconds / game;
    state.counters["floor_x_realtime"] = recorded.gameSeconds / floor;
    state.counters["floor_ms_per_s"] = floor * 1000.0 / recorded.gameSeconds;
    state.counters["replay_identical"] = identical ? 1 : 0;
}
BENCHMARK(BM_GameOverBulletFloor)
    ->Arg(8)
    ->Arg(100)
    ->Arg(1000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Bullet's own work per second of racing on the shipped course at 8 balls: the course as the
// game builds it (boxes and small meshes, closed-form contacts) against the course of drawn
// triangle meshes on Bullet's general path, each replayed bare, in turns, best of five.
void BM_BulletPerRacingSecond(benchmark::State& state) {
    const storage::Result<GameContent> content = LoadGameContent(BALLRACE_CONTENT_DIR);
    if (!content) return state.SkipWithError(content.ErrorMessage().c_str());
    bench::BulletRecording now, before;
    const Racing nowRaced = PlayRaces(*content, 8, 40, &now);
    const Racing beforeRaced = PlayRaces(
        *content, 8, 40, &before, DeveloperTools{.colliders = CourseColliders::TriangleMeshes});
    if (!nowRaced.done || !beforeRaced.done) return state.SkipWithError("the bot gave up");
    double nowBest = 1e30, beforeBest = 1e30;
    for (auto _ : state) {
        for (int round = 0; round < 5; ++round) {
            nowBest =
                std::min(nowBest, now.Run(physics::ContactPath::Analytic, false).racingSeconds);
            beforeBest = std::min(beforeBest,
                                  before.Run(physics::ContactPath::General, false).racingSeconds);
        }
        state.SetIterationTime(nowBest);
    }
    const double nowPerSecond = nowBest / nowRaced.gameSeconds;
    const double beforePerSecond = beforeBest / beforeRaced.gameSeconds;
    state.counters["ms_per_s"] = nowPerSecond * 1000.0;
    state.counters["before_ms_per_s"] = beforePerSecond * 1000.0;
    state.counters["over_before"] = nowPerSecond / beforePerSecond;
}
BENCHMARK(BM_BulletPerRacingSecond)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_StartUpToFirstLevelFrame(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const SaveFolder folder;
        state.ResumeTiming();

        const storage::Result<GameContent> content = LoadGameContent(BALLRACE_CONTENT_DIR);
        if (!content) return state.SkipWithError(content.ErrorMessage().c_str());
        OpenGame open(*content, folder);
        if (!open.game) return state.SkipWithError("the game did not open");
        open.game->Launch();
        engine::HeadlessRunner runner(open.game->Engine());
        const std::string firstLevel = LevelSceneName(content->levels.currentLevelIndex);
        if (!runner.StepUntil([&] { return open.game->Engine().ActiveSceneName() == firstLevel; },
                              60.0))
            return state.SkipWithError("the first level scene did not open");
        runner.StepFrame();

        state.PauseTiming();
        open.game.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpToFirstLevelFrame)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
