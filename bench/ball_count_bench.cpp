#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "race/FreeSpawnPoints.h"
#include "support/SaveFolder.h"

// What one frame of the engine costs as the number of balls grows, at 100 and at 1,000 balls:
// an ordinary race frame, the frame in which every ball is destroyed (a race's end), the frame
// in which every ball's contact with the floor begins (the balls land on the bench), the frame
// hooks, the log lines a race start writes and its spawn-point draws. The scenes are built from
// the engine and physics layers alone: balls of the game's make-up (renderer, rigid body, a
// behaviour with physics-step and frame calls) resting on one box floor.

namespace {

// Every C++ allocation of the process, so a benchmark can say how many one frame makes.
std::atomic<long> allocations{0};

}  // namespace

// Kept out of line: inlined, the compiler would pair the malloc and free by hand and warn.
[[gnu::noinline]] void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr float kBallRadius = 0.5f;
constexpr float kSpacing = 1.25f;
constexpr int kColumns = 25;

// A ball's own behaviour at its cheapest: it reads its body once a step and once a frame, as the
// game's stuck check and standings do.
class Roller : public engine::Behaviour {
public:
    explicit Roller(physics::RigidBody& body) : body_(body) {}
    float speed = 0.0f;
    long contacts = 0;

protected:
    void OnPhysicsStep() override { speed = body_->Velocity().y; }
    void OnFrame() override { speed += body_->Velocity().x; }
    void OnCollisionBegin(engine::SceneObject&) override { ++contacts; }

private:
    engine::Ref<physics::RigidBody> body_;
};

struct BallField {
    explicit BallField(int balls) : world(physics::PhysicsWorld::Install(engine)) {
        const int rows = (balls + kColumns - 1) / kColumns;
        engine::SceneObject& course = engine.CreateObject("Course");
        engine::SceneObject& floor = engine.CreateObject("Floor", &course);
        const float halfWidth = static_cast<float>(kColumns) * kSpacing / 2.0f + 1.0f;
        const float halfLength = static_cast<float>(rows) * kSpacing / 2.0f + 1.0f;
        floor.GetTransform().SetLocalPosition(glm::vec3(0.0f, -0.5f, 0.0f));
        floor.AddComponent<physics::BoxCollider>(glm::vec3(halfWidth, 0.5f, halfLength));
        floor.AddComponent<engine::MeshRenderer>();
        for (int i = 0; i < balls; ++i) {
            const int column = i % kColumns, row = i / kColumns;
            // Resting on the floor: the first step presses each ball into it, a new contact.
            const glm::vec3 at((static_cast<float>(column) + 0.5f) * kSpacing - halfWidth + 1.0f,
                               kBallRadius,
                               (static_cast<float>(row) + 0.5f) * kSpacing - halfLength + 1.0f);
            engine::SceneObject& ball = engine.CreateObject("Ball");
            ball.GetTransform().SetLocalPosition(at);
            ball.AddComponent<engine::MeshRenderer>(engine::MeshRenderer::MeshKind::Sphere,
                                                    glm::vec3(kBallRadius * 2.0f));
            auto& body = ball.AddComponent<physics::RigidBody>(physics::RigidBody::Settings{
                .radius = kBallRadius, .mass = 40.0f, .friction = 0.6f});
            rollers.push_back(&ball.AddComponent<Roller>(body));
            this->balls.emplace_back(ball);
        }
        engine.Frame(0);  // first starts, no physics step yet
    }

    engine::Engine engine;
    physics::PhysicsWorld& world;
    std::vector<engine::Ref<engine::SceneObject>> balls;
    std::vector<Roller*> rollers;
};

// An ordinary race frame: the balls rest on the floor, every behaviour takes its calls.
void BM_RaceFrame(benchmark::State& state) {
    BallField field(static_cast<int>(state.range(0)));
    for (int i = 0; i < 30; ++i) field.engine.Frame(engine::kHeadlessFrameTicks);
    for (auto _ : state) field.engine.Frame(engine::kHeadlessFrameTicks);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RaceFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The frame passes over behaviours that sit four levels deep, as the UI's and the course's do:
// the cost of deciding, for each one, whether it is active in the hierarchy.
void BM_NestedBehavioursFrame(benchmark::State& state) {
    struct Idle : engine::Behaviour {};
    engine::Engine e;
    for (int i = 0; i < state.range(0); ++i) {
        engine::SceneObject* parent = nullptr;
        for (int depth = 0; depth < 4; ++depth) parent = &e.CreateObject("level", parent);
        parent->AddComponent<Idle>();
    }
    e.Frame(engine::kHeadlessFrameTicks);
    for (auto _ : state) e.Frame(engine::kHeadlessFrameTicks);
}
BENCHMARK(BM_NestedBehavioursFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A race's end: every ball is destroyed in one frame. Timed are the destroy calls (each ball
// leaves the physics world at once) and the frame whose end flush deletes them.
void BM_DestroyEveryBallFrame(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto field = std::make_unique<BallField>(static_cast<int>(state.range(0)));
        for (int i = 0; i < 10; ++i) field->engine.Frame(engine::kHeadlessFrameTicks);
        state.ResumeTiming();

        for (const auto& ball : field->balls) field->engine.Destroy(*ball);
        field->engine.Frame(engine::kHeadlessFrameTicks);

        state.PauseTiming();
        benchmark::DoNotOptimize(field->engine.ObjectCount());
        field.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DestroyEveryBallFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The balls land: one frame of one physics step in which every ball's contact with the floor
// begins, and both sides of each pair hear of it.
void BM_ContactsBeginFrame(benchmark::State& state) {
    long framesAllocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto field = std::make_unique<BallField>(static_cast<int>(state.range(0)));
        const long before = allocations.load(std::memory_order_relaxed);
        state.ResumeTiming();

        field->engine.Frame(engine::kPhysicsStepTicks);

        state.PauseTiming();
        framesAllocations += allocations.load(std::memory_order_relaxed) - before;
        if (field->rollers.front()->contacts != 1) state.SkipWithError("no contact began");
        field.reset();
        state.ResumeTiming();
    }
    state.counters["allocations"] = benchmark::Counter(static_cast<double>(framesAllocations),
                                                       benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ContactsBeginFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A frame with nothing in the scene but one hook at each of the four hooked stages (input,
// tweens, camera rig, render): what handing the frame to the engine layers costs.
void BM_FrameHooksOnly(benchmark::State& state) {
    engine::Engine e;
    long runs = 0;
    for (auto stage : {engine::FrameStage::Input, engine::FrameStage::Tweens,
                       engine::FrameStage::CameraRig, engine::FrameStage::Render})
        e.AddFrameHook(stage, [&runs] { ++runs; });
    const long before = allocations.load(std::memory_order_relaxed);
    for (auto _ : state) e.Frame(engine::kHeadlessFrameTicks);
    state.counters["allocations"] = benchmark::Counter(
        static_cast<double>(allocations.load(std::memory_order_relaxed) - before),
        benchmark::Counter::kAvgIterations);
    benchmark::DoNotOptimize(runs);
}
BENCHMARK(BM_FrameHooksOnly)->Unit(benchmark::kNanosecond);

// A race start at N balls writes about two log lines per ball in one frame; here they go to a
// log file, and the frame ends.
void BM_RaceStartLogLines(benchmark::State& state) {
    const SaveFolder folder;
    const std::filesystem::path path = folder.Root() / "log.txt";
    engine::Engine e;
    const int lines = 2 * static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        e.GetLog().ClearSinks();
        std::filesystem::remove(path);
        e.GetLog().AddSink(std::make_unique<engine::FileLogSink>(path.string()));
        state.ResumeTiming();

        for (int i = 0; i < lines; ++i) e.GetLog().Write("Ball 17 earned 120 money on track 3");
        e.Frame(engine::kHeadlessFrameTicks);
    }
    e.GetLog().ClearSinks();
}
BENCHMARK(BM_RaceStartLogLines)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A race start's spawn-point draws at N balls on a bench of N points, with the game's random
// generator: each ball takes a free point at a drawn rank.
std::vector<glm::vec3> BenchPoints(int count) {
    std::vector<glm::vec3> points;
    for (int i = 0; i < count; ++i)
        points.emplace_back(static_cast<float>(i % kColumns) * kSpacing, 0.55f,
                            -static_cast<float>(i / kColumns) * kSpacing);
    return points;
}

void BM_SpawnPointDraws(benchmark::State& state) {
    const std::vector<glm::vec3> points = BenchPoints(static_cast<int>(state.range(0)));
    engine::Random random(11);
    for (auto _ : state) {
        FreeSpawnPoints free(points);
        while (!free.Empty()) {
            const int drawn = random.Range(0, static_cast<int>(free.Count()));
            benchmark::DoNotOptimize(free.Take(static_cast<size_t>(drawn)));
        }
    }
}
BENCHMARK(BM_SpawnPointDraws)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
