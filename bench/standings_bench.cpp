#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "betting/BetManager.h"
#include "platform/core/Engine.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Canvas.h"
#include "race/Ball.h"
#include "scenes/BetBoardRecipes.h"
#include "scenes/RaceRecipes.h"
#include "scenes/StandingsRecipes.h"
#include "standings/BallLeaderBoard.h"

namespace {

// A level in the middle of a race: the camera director, a bet board with one row per ball,
// and the standings with their rows, following the top row.
struct RaceInProgress {
    RaceInProgress(int balls, int rows) {
        tween::Install(engine);
        engine::SceneObject& canvas = engine.CreateObject("Canvas");
        canvas.AddComponent<ui::Canvas>();

        BuildCameraDirector(engine);

        BetManager& bets = BuildBetBoard(engine, canvas, 1.5f);
        board = &BuildStandings(engine, canvas, rows);

        race = std::make_shared<BallDataList>();
        BallDataList betCopies;
        for (int i = 0; i < balls; ++i) {
            auto ball = std::make_shared<BallData>();
            ball->ballIndex = i;
            ball->ballName = "Ball " + std::to_string(i);
            betCopies.push_back(ball->GetBallData());
            const engine::Ref<engine::SceneObject> object =
                engine.Instantiate(BallTemplate(), glm::vec3(3.0f * static_cast<float>(i), 0, 0));
            Ball& spawned = *object->GetComponent<Ball>();
            spawned.SetEnabled(false);
            ball->ball = &spawned;
            race->push_back(ball);
        }
        bets.Init(betCopies);
        board->Reset();
        engine.Frame(engine::kHeadlessFrameTicks);
        board->GenerateAllLeaderBoardData(race);
        board->SetFollowIndex(0);
    }

    engine::Engine engine;
    BallLeaderBoard* board = nullptr;
    SharedBallDataList race;
};

// Checkpoint reports as a race sends them: a random ball, a score that mostly moves on.
struct Report {
    int ball;
    float score;
};
std::vector<Report> Reports(int balls) {
    std::mt19937 draw(7);
    std::vector<Report> reports(4096);
    for (Report& r : reports) {
        r.ball = static_cast<int>(draw() % static_cast<unsigned>(balls));
        r.score = static_cast<float>(draw() % 5) * 100.0f + static_cast<float>(draw() % 12) -
                  static_cast<float>(draw() % 1000) / 100.0f;
    }
    return reports;
}

// One progress report with 10 rows shown: the re-rank, the refill with each row's win amount,
// and the camera follow.
void BM_ProgressReport(benchmark::State& state) {
    const int balls = static_cast<int>(state.range(0));
    RaceInProgress level(balls, 10);
    const std::vector<Report> reports = Reports(balls);
    size_t next = 0;
    for (auto _ : state) {
        const Report& r = reports[next++ % reports.size()];
        level.board->ChangeCheckPointValue(r.ball, r.score);
    }
    state.SetComplexityN(balls);
}
BENCHMARK(BM_ProgressReport)
    ->Arg(10)
    ->Arg(100)
    ->RangeMultiplier(4)
    ->Range(16, 16384)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oNLogN);

}  // namespace
