// The bet board at the end of a race at 1,000 balls: the old rows go and a row for each ball of
// the next race is built from the row template, all in the race's last frame (the frame that
// ends the race must stay under 16 ms). One iteration is one race end, the frame's flush of
// the destroyed rows included.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "betting/BetManager.h"
#include "platform/core/Engine.h"
#include "platform/core/HeadlessRunner.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "race/BallData.h"
#include "scenes/BetBoardRecipes.h"

namespace {

void BM_BetBoardRebuild(benchmark::State& state) {
    engine::Engine engine;
    engine::SceneObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<ui::Canvas>();
    canvas.AddComponent<ui::RectTransform>();
    BetManager& board = BuildBetBoard(engine, canvas, 2.5f);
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
BENCHMARK(BM_BetBoardRebuild)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
