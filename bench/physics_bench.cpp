/*
 * Times the same rolling-ball episode twice, so that the difference between the two results is
 * what the physics layer adds to bare Bullet. Both benchmarks take floor size, ball starts and
 * strip places from the same helpers, which depend on the ball count alone. One builds engine
 * objects and lets behaviours count the contact calls; the other fills a DirectWorld and scans its
 * manifolds after each step. A change to gravity, poses or ball settings has to reach both sides,
 * or the two numbers no longer describe the same scene.
 */
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/BulletSimulation.h"
#include "platform/physics/BulletTuning.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

// One physics step of a field of balls dropped onto a tilted floor, rolling through strips of
// trigger volumes: the physics layer (Bullet step, pose write-back, contact scan and the calls
// it makes) against Bullet driven directly, set up as the layer sets it up, with the same bodies
// and a plain manifold scan.
// Each iteration is one episode of kSteps steps from a fresh scene; setting up is not timed.

namespace {

constexpr int kSteps = 150;
constexpr float kStep = engine::kFixedDeltaTime;
constexpr float kSlopeDegrees = 5.0f;
constexpr int kTriggerStrips = 5;

// Width and length are full sizes in the floor's own untilted frame; the box shapes take halves of
// them.
struct Field {
    int columns;
    int rows;
    float width;
    float length;
};

// The row count rounds up, so a part-filled last row still gets floor. 10 balls give 5 columns, 2
// rows and a floor of 11 by 42.8; 1,000 give 25 columns, 40 rows and 39 by 96. The extra 40 of
// length is the run the balls roll down.
Field FieldFor(int balls) {
    Field f;
    f.columns = balls >= 100 ? 25 : 5;
    f.rows = (balls + f.columns - 1) / f.columns;
    f.width = static_cast<float>(f.columns) * 1.4f + 4.0f;
    f.length = static_cast<float>(f.rows) * 1.4f + 40.0f;
    return f;
}

// In the floor's frame, so callers turn the result by kSlope. Columns are centred on x = 0: with
// 25 of them the first is at -16.8, inside the half width of 19.5. A height of 1.5 leaves a gap of
// 0.5 between the ball's underside and the floor's top, and rows start 2 from the upper end.
glm::vec3 BallStart(const Field& f, int i) {
    const int column = i % f.columns, row = i / f.columns;
    return glm::vec3((static_cast<float>(column) - static_cast<float>(f.columns - 1) / 2.0f) * 1.4f,
                     1.5f, -f.length / 2.0f + 2.0f + static_cast<float>(row) * 1.4f);
}

// Splits the length into six equal parts and puts a strip at each inner boundary: a length of 96
// gives -32, -16, 0, 16 and 32.
float StripZ(const Field& f, int strip) {
    return -f.length / 2.0f + static_cast<float>(strip + 1) * f.length / (kTriggerStrips + 1);
}

// A positive turn about x lowers the +z end, so balls starting near -z roll through the strips in
// order of their index.
const glm::quat kSlope = glm::angleAxis(glm::radians(kSlopeDegrees), glm::vec3(1, 0, 0));
// The layer takes this whole, while DirectWorld::AddBall copies it field by field: a field added
// here must be copied there too.
const physics::RigidBody::Settings kBall{.radius = 0.5f,
                                         .mass = 40.0f,
                                         .linearDamping = 0.05f,
                                         .angularDamping = 0.05f,
                                         .friction = 0.6f,
                                         .restitution = 0.1f};

// What a game behaviour does with a contact call, at the least.
class ContactCounter : public engine::Behaviour {
public:
    explicit ContactCounter(long& count) : count_(count) {}

protected:
    void OnTriggerEntry(engine::SceneObject&) override { ++count_; }
    void OnCollisionBegin(engine::SceneObject&) override { ++count_; }

private:
    // Refers to the benchmark's own total, which is declared outside the episode loop and so
    // outlives each engine.
    long& count_;
};

void BM_PhysicsLayerStep(benchmark::State& state) {
    const int balls = static_cast<int>(state.range(0));
    const Field f = FieldFor(balls);
    long calls = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<engine::Engine>();
        physics::PhysicsWorld& world = physics::PhysicsWorld::Install(*engine);
        world.SetGravity(glm::vec3(0.0f, -17.5f, 0.0f));
        engine::SceneObject& floor = engine->CreateObject("floor");
        floor.GetTransform().SetLocalRotation(kSlope);
        floor.AddComponent<physics::BoxCollider>(glm::vec3(f.width / 2.0f, 0.5f, f.length / 2.0f));
        floor.AddComponent<ContactCounter>(calls);
        for (int s = 0; s < kTriggerStrips; ++s) {
            engine::SceneObject& strip = engine->CreateObject("strip", &floor);
            // A child of the floor, so it inherits the tilt and its position stays in the floor's
            // frame.
            strip.GetTransform().SetLocalPosition(glm::vec3(0.0f, 1.5f, StripZ(f, s)));
            strip.AddComponent<physics::BoxCollider>(glm::vec3(f.width / 2.0f, 1.0f, 0.2f), true);
            strip.AddComponent<ContactCounter>(calls);
        }
        for (int i = 0; i < balls; ++i) {
            engine::SceneObject& ball = engine->CreateObject("ball");
            // Balls have no parent, so the tilt is applied to the start position here.
            ball.GetTransform().SetLocalPosition(kSlope * BallStart(f, i));
            ball.AddComponent<physics::RigidBody>(kBall);
            ball.AddComponent<ContactCounter>(calls);
        }
        engine->Frame(0);  // first starts: behaviours take calls only once started
        state.ResumeTiming();

        // Steps the world directly rather than through Engine::Frame, which keeps the engine's
        // frame passes out of the measurement.
        for (int step = 0; step < kSteps; ++step) world.Step(kStep);

        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    // Inverted rate: elapsed time divided by iterations times kSteps. An episode of 0.3 s reads as
    // 0.002 s a step.
    state.counters["per_step"] = benchmark::Counter(
        kSteps, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["calls_per_episode"] =
        benchmark::Counter(static_cast<double>(calls), benchmark::Counter::kAvgIterations);
}

// The same bodies in a Bullet world of its own, and after each step a plain scan of the
// manifolds for the pairs that touch.
struct DirectWorld : physics::bullet::Simulation {
    DirectWorld() : Simulation(physics::ContactPath::Analytic) {}
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    // Runs before the members and the base are destroyed, so the world lets go of the objects
    // while they still exist. Members then go in reverse order, objects before the shapes they
    // point to; keep shapes declared first.
    ~DirectWorld() {
        for (auto& object : objects) world.removeCollisionObject(object.get());
    }

    void AddStatic(const btVector3& halfExtents, const btTransform& pose, bool trigger) {
        shapes.push_back(std::make_unique<btBoxShape>(halfExtents));
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shapes.back().get());
        object->setWorldTransform(pose);
        // Without contact response Bullet still makes manifolds for the overlap but does not push
        // the balls, so strips show up in the scan as touching pairs.
        if (trigger)
            object->setCollisionFlags(object->getCollisionFlags() |
                                      btCollisionObject::CF_NO_CONTACT_RESPONSE);
        // The mask leaves out the static group, so floor and strips, which overlap, never pair
        // with each other.
        world.addCollisionObject(object.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        objects.push_back(std::move(object));
    }

    void AddBall(const btVector3& position) {
        shapes.push_back(std::make_unique<btSphereShape>(kBall.radius));
        btVector3 inertia(0, 0, 0);
        // Bullet does not derive inertia from the mass by itself; left at zero, the ball would not
        // spin. For this sphere it is 0.4 * 40 * 0.25 = 4 about each axis.
        shapes.back()->calculateLocalInertia(kBall.mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(kBall.mass, nullptr, shapes.back().get(),
                                                      inertia);
        info.m_linearDamping = kBall.linearDamping;
        info.m_angularDamping = kBall.angularDamping;
        info.m_friction = kBall.friction;
        info.m_restitution = kBall.restitution;
        info.m_startWorldTransform.setOrigin(position);
        auto body = std::make_unique<btRigidBody>(info);
        // Keeps slow balls from falling asleep, which would make later steps cheaper.
        body->setActivationState(DISABLE_DEACTIVATION);
        physics::bullet::TuneBall(*body);
        world.addRigidBody(body.get());
        objects.push_back(std::move(body));
    }
};

void BM_BulletDirectStep(benchmark::State& state) {
    const int balls = static_cast<int>(state.range(0));
    const Field f = FieldFor(balls);
    // Bullet's constructor takes w last.
    const btQuaternion slope(kSlope.x, kSlope.y, kSlope.z, kSlope.w);
    long touching = 0;
    std::vector<std::pair<const btCollisionObject*, const btCollisionObject*>> pairs;
    for (auto _ : state) {
        state.PauseTiming();
        auto direct = std::make_unique<DirectWorld>();
        direct->world.setGravity(btVector3(0, -17.5f, 0));
        const btTransform floorPose(slope, btVector3(0, 0, 0));
        direct->AddStatic(btVector3(f.width / 2.0f, 0.5f, f.length / 2.0f), floorPose, false);
        for (int s = 0; s < kTriggerStrips; ++s)
            direct->AddStatic(btVector3(f.width / 2.0f, 1.0f, 0.2f),
                              floorPose * btTransform(btQuaternion::getIdentity(),
                                                      btVector3(0, 1.5f, StripZ(f, s))),
                              true);
        for (int i = 0; i < balls; ++i) {
            const glm::vec3 p = kSlope * BallStart(f, i);
            direct->AddBall(btVector3(p.x, p.y, p.z));
        }
        state.ResumeTiming();

        for (int step = 0; step < kSteps; ++step) {
            // Zero substeps makes Bullet advance by exactly kStep in one step, with no time
            // accumulator.
            direct->world.stepSimulation(kStep, 0);
            pairs.clear();
            const int manifolds = direct->dispatcher.getNumManifolds();
            for (int m = 0; m < manifolds; ++m) {
                const btPersistentManifold* manifold =
                    direct->dispatcher.getManifoldByIndexInternal(m);
                for (int c = 0; c < manifold->getNumContacts(); ++c) {
                    // Manifolds can hold points that are still apart, with a positive distance.
                    // The first point at or below zero settles the pair, and the break keeps it
                    // from being added twice.
                    if (manifold->getContactPoint(c).getDistance() <= 0) {
                        pairs.emplace_back(manifold->getBody0(), manifold->getBody1());
                        break;
                    }
                }
            }
            touching += static_cast<long>(pairs.size());
        }

        state.PauseTiming();
        direct.reset();
        state.ResumeTiming();
    }
    // Uses the total so the compiler cannot drop the scan.
    benchmark::DoNotOptimize(touching);
    state.counters["per_step"] = benchmark::Counter(
        kSteps, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_PhysicsLayerStep)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BulletDirectStep)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
