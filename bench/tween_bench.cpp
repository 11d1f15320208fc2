// One frame with 1,000 running tweens: scale tweens on their own objects and float tweens
// through a getter and setter, with the default ease. Target: under 100 microseconds a frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/tween/TweenSystem.h"

namespace {

void BM_FrameWithThousandRunningTweens(benchmark::State& state) {
    engine::Engine engine;
    tween::TweenSystem& tweens = tween::Install(engine);
    // Long enough that no tween ends however many frames the benchmark runs.
    constexpr float kSeconds = 1.0e8f;
    std::vector<float> values(500, 0.0f);
    for (int i = 0; i < 500; ++i) {
        auto& object = engine.CreateObject("tile");
        tweens.Start(
            tween::ScaleTo(object, glm::vec3(2.0f), kSeconds).SetEase(tween::Ease::OutBack));
        float& value = values[i];
        tweens.Start(tween::FloatTo([&value] { return value; }, [&value](float v) { value = v; },
                                    1.0f, kSeconds)
                         .SetTarget(object)
                         .OnUpdate([] {}));
    }
    engine.Frame(engine::kHeadlessFrameTicks);
    for (auto _ : state) {
        engine.Frame(engine::kHeadlessFrameTicks);
        benchmark::DoNotOptimize(values.data());
    }
    if (tweens.RunningCount() != 1000) state.SkipWithError("tweens ended during the benchmark");
}
BENCHMARK(BM_FrameWithThousandRunningTweens)->Unit(benchmark::kMicrosecond);

}  // namespace
