// A click routed through a canvas of 500 rectangles: the target is under 50 microseconds.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/HeadlessRunner.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputDispatcher.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

// Ten stacked panels of 49 rows, each row a background image with a button and a label: the
// canvas and its 499 rectangles below. Returns the screen point over the last row's button.
glm::vec2 BuildBusyCanvas(engine::Engine& engine, int& clicks) {
    engine::SceneObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<ui::Canvas>();
    canvas.AddComponent<ui::RectTransform>();
    engine.CreateObject("Dispatcher").AddComponent<ui::InputDispatcher>();
    for (int p = 0; p < 10; ++p) {
        engine::SceneObject& panel = engine.CreateObject("Panel", &canvas);
        panel.AddComponent<ui::RectTransform>(ui::RectPlacement::Fill());
        panel.AddComponent<ui::Image>().SetRaycastTarget(p == 0);
        for (int r = 0; r < 49; ++r) {
            engine::SceneObject& row = engine.CreateObject("Row", &panel);
            const float y = -30.0f - 38.0f * static_cast<float>(r);
            row.AddComponent<ui::RectTransform>(ui::RectPlacement{.anchorMin = {0, 1},
                                                                  .anchorMax = {1, 1},
                                                                  .pivot = {0.5f, 1},
                                                                  .anchoredPosition = {0, y},
                                                                  .sizeDelta = {-40, 36}});
            row.AddComponent<ui::Image>();
            row.AddComponent<ui::Button>().AddListener([&clicks] { ++clicks; });
            row.AddComponent<ui::Text>("Row");
        }
    }
    // The last row of the last panel, drawn last: 30 + 48 * 38 + 18 from the top.
    return {540.0f, 30.0f + 48.0f * 38.0f + 18.0f};
}

void BM_DispatchClickThrough500Rects(benchmark::State& state) {
    engine::Engine engine;
    int clicks = 0;
    const glm::vec2 at = BuildBusyCanvas(engine, clicks);
    auto* dispatcher = engine.FindFirstObjectOfType<ui::InputDispatcher>();
    for (auto _ : state) benchmark::DoNotOptimize(dispatcher->Dispatch(at));
    if (clicks != static_cast<int>(state.iterations()))
        state.SkipWithError("the click missed its button");
}
BENCHMARK(BM_DispatchClickThrough500Rects)->Unit(benchmark::kMicrosecond);

// The same click as a player's: queued, then routed in a whole headless frame.
void BM_FrameWithClickOver500Rects(benchmark::State& state) {
    engine::Engine engine;
    engine::HeadlessRunner runner(engine);
    int clicks = 0;
    const glm::vec2 at = BuildBusyCanvas(engine, clicks);
    runner.StepFrame();
    for (auto _ : state) {
        engine.GetInput().QueueClick(at);
        runner.StepFrame();
    }
    if (clicks != static_cast<int>(state.iterations()))
        state.SkipWithError("the click missed its button");
}
BENCHMARK(BM_FrameWithClickOver500Rects)->Unit(benchmark::kMicrosecond);

}  // namespace
