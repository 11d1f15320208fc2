#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"

namespace {

struct Empty : engine::Behaviour {};

// One frame over 10,000 behaviours that do nothing: the cost of the engine's passes alone.
void BM_FrameOverEmptyBehaviours(benchmark::State& state) {
    engine::Engine e;
    for (int i = 0; i < state.range(0); ++i) e.CreateObject("o").AddComponent<Empty>();
    e.Frame(engine::kHeadlessFrameTicks);  // first starts out of the way
    for (auto _ : state) e.Frame(engine::kHeadlessFrameTicks);
}
BENCHMARK(BM_FrameOverEmptyBehaviours)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
