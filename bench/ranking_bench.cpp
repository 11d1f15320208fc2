// One frame of the ranking climb's count-down: the rank tween, the player's label, the rank
// saved to a real preference database, and 20 bot tiles moved and recycled.

#include <benchmark/benchmark.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/HeadlessRunner.h"
#include "platform/haptics/RecordingHapticsBackend.h"
#include "platform/storage/Saves.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Canvas.h"
#include "ranking/LeaderBoard.h"
#include "ranking/LeaderBoardData.h"
#include "scenes/LevelUiRecipes.h"
#include "support/SaveFolder.h"

namespace {

constexpr int kBotTiles = 20;

// The level's ranking board, as the game builds it.
void BuildBoard(engine::Engine& e, LeaderBoardData& data) {
    engine::SceneObject& canvas = e.CreateObject("Canvas");
    canvas.AddComponent<ui::Canvas>();
    BuildRankingBoard(e, canvas, data, kBotTiles);
}

void BM_ClimbCountDownFrame(benchmark::State& state) {
    const SaveFolder root;
    {
        engine::Engine engine;
        engine::HeadlessRunner runner(engine);
        tween::Install(engine);
        haptics::InstallRecordingHaptics(engine);
        storage::Saves saves(std::move(*storage::DataFolder::Open(root.Root(), engine.GetLog())),
                             engine.GetLog());
        LeaderBoardData data(saves.storage);
        engine.RegisterScene("Board", [&data](engine::Engine& e) { BuildBoard(e, data); });

        // The count-down runs from 0.2 s to 4.2 s after the climb starts; stay inside it.
        int framesLeft = 0;
        auto startClimb = [&] {
            data.playerOrder = 1500;
            engine.OpenScene("Board");
            LeaderBoard::Instance->LeaderBoardExecute(true);
            runner.StepSeconds(0.25);
            framesLeft = 230;
        };
        startClimb();
        for (auto _ : state) {
            if (framesLeft == 0) {
                state.PauseTiming();
                startClimb();
                state.ResumeTiming();
            }
            runner.StepFrame();
            --framesLeft;
        }
    }
}
BENCHMARK(BM_ClimbCountDownFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
