// The bet board at the end of a race at 1,000 balls: the old rows go and a row for each ball of
// the next race is built from the row template, all in the race's last frame (the frame that
// ends the race must stay under 16 ms). One iteration is one race end, the frame's flush of
// the destroyed rows included. The game's rows tell their ball's career; without, the rows as
// they were before careers.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "betting/BetManager.h"
#include "careers/BallCareers.h"
#include "platform/core/Engine.h"
#include "platform/core/HeadlessRunner.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "race/BallData.h"
#include "scenes/BetBoardRecipes.h"
#include "support/TempStorage.h"

namespace {

void BM_BetBoardRebuild(benchmark::State& state) {
    TempStorage saves;
    const BallCareers careers(saves.Storage());
    engine::Engine engine;
    // The board is built with the tween system it asks for, as the level scene has it.
    tween::Install(engine);
    engine::SceneObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<ui::Canvas>();
    canvas.AddComponent<ui::RectTransform>();
    BetManager& board = BuildBetBoard(engine, canvas, 2.5f, state.range(1) ? &careers : nullptr);
    BallDataList balls;
    for (int i = 0; i < state.range(0); ++i) {
        auto ball = std::make_shared<BallData>();
        ball->ballIndex = i;
        ball->ballName = "Ball " + std::to_string(i);
        balls.push_back(std::move(ball));
    }
    engine::HeadlessRunner runner(engine);
    board.Init(balls);
    runner.StepFrame();
    for (auto _ : state) {
        board.Init(balls);
        runner.StepFrame();
    }
}
BENCHMARK(BM_BetBoardRebuild)->Args({1000, 1})->Args({1000, 0})->Unit(benchmark::kMillisecond);

}  // namespace
