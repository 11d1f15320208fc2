// One frame of the ranking climb's count-down: the rank tween, the player's label, the rank
// saved to a real preference database, and 20 bot tiles moved and recycled.

#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/HeadlessRunner.h"
#include "platform/haptics/RecordingHapticsBackend.h"
#include "platform/storage/Saves.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ranking/LeaderBoard.h"
#include "ranking/LeaderBoardData.h"
#include "support/SaveFolder.h"

namespace {

constexpr int kBotTiles = 20;

Tiles MakeTile(engine::Engine& e, engine::SceneObject& parent, const std::string& name) {
    engine::SceneObject& tile = e.CreateObject(name, &parent);
    ui::RectPlacement placement;
    placement.sizeDelta = {900.0f, 120.0f};
    tile.AddComponent<ui::RectTransform>(placement);
    Tiles made;
    made.tile = engine::Ref<engine::SceneObject>(tile);
    made.order = engine::Ref<ui::Text>(e.CreateObject("Order", &tile).AddComponent<ui::Text>());
    made.name = engine::Ref<ui::Text>(e.CreateObject("Name", &tile).AddComponent<ui::Text>());
    return made;
}

void BuildBoard(engine::Engine& e, LeaderBoardData& data) {
    engine::SceneObject& canvas = e.CreateObject("Canvas");
    canvas.AddComponent<ui::Canvas>();
    engine::SceneObject& root = e.CreateObject("LeaderBoard", &canvas);
    root.AddComponent<ui::RectTransform>(ui::RectPlacement::Fill());
    engine::SceneObject& holder = e.CreateObject("Holder", &root);

    std::vector<Tiles> bots;
    for (int i = 0; i < kBotTiles; ++i)
        bots.push_back(MakeTile(e, holder, "Bot " + std::to_string(i)));
    Tiles player = MakeTile(e, holder, "Player");
    engine::SceneObject& next = e.CreateObject("Next", &root);
    auto& nextButton = next.AddComponent<ui::Button>();
    next.SetActive(false);
    auto& animator = root.AddComponent<anim::Animator>();
    animator.AddState({"Default", 0});
    animator.AddFloat("Speed", 1.0f);

    auto& board = root.AddComponent<LeaderBoard>(data);
    board.tiles = std::move(bots);
    board.playerTile = player;
    board.animator = engine::Ref<anim::Animator>(animator);
    board.holders = {engine::Ref<engine::SceneObject>(holder)};
    board.nextButton = engine::Ref<ui::Button>(nextButton);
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
