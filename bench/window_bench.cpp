#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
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

// The game as it ships, in its window at the default 540 x 960 under Mesa's software renderer,
// on a data folder of a returning player with all eight balls and every track: the time from
// launch (content read, saves opened, window made) to the first interactive frame of the level
// scene without the loading panel's wait, then eight balls racing, frame by frame (the frame's
// game step, its drawing and a finished picture), and the process's peak memory. Counters:
// startup_ms, median_frame_ms, p90_frame_ms, peak_mb, cpu_ms_per_frame,
// main_thread_ms_per_frame, cores.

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

// A player who has bought every ball and every track.
void ReturningPlayer(const SaveFolder& saves) {
    auto engine = std::make_unique<engine::Engine>();
    auto opened = storage::Saves::Open(saves.Root(), engine->GetLog());
    if (!opened) return;
    (*opened)->preferences.SetInt("BallCount", 8);
    (*opened)->preferences.SetInt("TrackDataSave", 4);
    (*opened)->preferences.SetInt(UIManager::kFirstStartKey, 1);
}

void BM_EightBallsRacingInTheWindow(benchmark::State& state) {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    for (auto _ : state) {
        SaveFolder saves;
        ReturningPlayer(saves);
        const auto launch = Clock::now();
        storage::Result<GameContent> content = LoadGameContent(BALLRACE_CONTENT_DIR);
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
        settings.ui.contentFolder = BALLRACE_CONTENT_DIR;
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
        state.counters["balls"] =
            static_cast<double>(game.Engine().FindObjectsOfType<Ball>().size());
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
        state.counters["cores"] = std::thread::hardware_concurrency();
    }
}

BENCHMARK(BM_EightBallsRacingInTheWindow)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
