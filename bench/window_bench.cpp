#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/Game.h"
#include "contentreader/GameContent.h"
#include "flow/UIManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerClicks.h"
#include "platform/window/WindowedRunner.h"
#include "race/Ball.h"
#include "support/SaveFolder.h"

// The game in its window at the default 540 x 960 under Mesa's software renderer, on a data
// folder of a returning player: the time from launch (content read, saves opened, window made)
// to the first interactive frame of the level scene without the loading panel's wait, then the
// balls racing, frame by frame (the frame's game step, its drawing and a finished picture), and
// the process's peak memory. The shipped game with all eight balls and every track
// (BM_BallsRacingInTheWindow/8), and 100 balls on the benchmarks' own wide course
// (BM_BallsRacingInTheWindow/100, bench/content). Counters: balls, startup_ms, median_frame_ms,
// p90_frame_ms, peak_mb, cpu_ms_per_frame, main_thread_ms_per_frame, cores (those the process
// may run on: taskset gives fewer).

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double ProcessCpuMilliseconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

double MainThreadCpuMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

// A player who has bought `balls` balls and every track.
void ReturningPlayer(const SaveFolder& saves, int balls, int tracks) {
    auto engine = std::make_unique<engine::Engine>();
    auto opened = storage::Saves::Open(saves.Root(), engine->GetLog());
    if (!opened) return;
    (*opened)->preferences.SetInt("BallCount", balls);
    (*opened)->preferences.SetInt("TrackDataSave", tracks);
    (*opened)->preferences.SetInt(UIManager::kFirstStartKey, 1);
}

int CoresToRunOn() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) != 0)
        return static_cast<int>(std::thread::hardware_concurrency());
    return CPU_COUNT(&set);
}

void BM_BallsRacingInTheWindow(benchmark::State& state) {
    const int balls = static_cast<int>(state.range(0));
    // Eight balls race on the shipped course; more need the benchmarks' wide one.
    const bool shipped = balls <= 8;
    const char* folder = shipped ? BALLRACE_CONTENT_DIR : BALLRACE_BENCH_CONTENT_DIR;
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    for (auto _ : state) {
        SaveFolder saves;
        ReturningPlayer(saves, balls, shipped ? 4 : 1);
        const auto launch = Clock::now();
        storage::Result<GameContent> content = LoadGameContent(folder);
        if (!content) {
            state.SkipWithError(content.ErrorMessage().c_str());
            return;
        }
        content->settings.loadingTime = 0.0f;
        auto opened = Game::Open(*content, saves.Root(), 1, std::make_unique<engine::Engine>());
        if (!opened) {
            state.SkipWithError(opened.ErrorMessage().c_str());
            return;
        }
        Game& game = **opened;
        window::WindowedSettings settings;
        settings.sound = false;
        settings.ui.contentFolder = folder;
        window::WindowedRunner::OpenError error;
        auto runner = window::WindowedRunner::Open(game.Engine(), settings, error);
        if (!runner) {
            state.SkipWithError(error.message.c_str());
            return;
        }
        game.PlaySilently();
        game.Launch();
        const auto step = [&] {
            runner->StepFrame(engine::kHeadlessFrameTicks);
            glFinish();
            runner->Present();
        };
        while (!game.Engine().ActiveSceneName().starts_with("Level")) step();
        step();
        const double startup = Milliseconds(Clock::now() - launch);

        for (int i = 0; i < 60; ++i) step();  // the panels pop in
        ui::Click(*UIManager::Instance(game.Engine())->uIPanels.startButton);
        for (int i = 0; i < 4 * 60; ++i) step();  // the balls are released and under way
        const size_t racing = game.Engine().FindObjectsOfType<Ball>().size();
        if (racing != static_cast<size_t>(balls)) {
            state.SkipWithError(("racing " + std::to_string(racing) + " balls").c_str());
            return;
        }
        state.counters["balls"] = static_cast<double>(racing);
        std::vector<double> frames;
        const double cpuBefore = ProcessCpuMilliseconds();
        const double mainBefore = MainThreadCpuMilliseconds();
        for (int i = 0; i < 600; ++i) {
            const auto start = Clock::now();
            step();
            frames.push_back(Milliseconds(Clock::now() - start));
        }
        // The work of every thread (the software renderer's included) per frame: what the frame
        // costs whatever else the machine is doing.
        state.counters["cpu_ms_per_frame"] = (ProcessCpuMilliseconds() - cpuBefore) / 600.0;
        // The game's step and the renderer's commands, vertex work and binning, which the
        // software renderer does on the calling thread.
        state.counters["main_thread_ms_per_frame"] =
            (MainThreadCpuMilliseconds() - mainBefore) / 600.0;
        std::sort(frames.begin(), frames.end());
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        state.counters["startup_ms"] = startup;
        state.counters["median_frame_ms"] = frames[frames.size() / 2];
        state.counters["p90_frame_ms"] = frames[frames.size() * 9 / 10];
        state.counters["peak_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
        state.counters["cores"] = CoresToRunOn();
    }
}

BENCHMARK(BM_BallsRacingInTheWindow)
    ->Arg(8)
    ->Arg(100)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
