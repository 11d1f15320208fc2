#include <gtest/gtest.h>

#include <glm/vec3.hpp>
#include <vector>

#include "platform/core/Random.h"
#include "platform/physics/PhysicsWorld.h"
#include "race/Ball.h"
#include "race/GameplaySettings.h"
#include "scenes/RaceRecipes.h"
#include "support/TestEngine.h"

namespace {

// One ball floating in empty space, without gravity or drag, so that its speed is exactly what
// the test sets.
struct FloatingBall : ::testing::Test {
    explicit FloatingBall(float mass = kBallBody.mass)
        : world(physics::PhysicsWorld::Install(t.engine)) {
        world.SetGravity(glm::vec3(0.0f));
        physics::RigidBody::Settings settings = kBallBody;
        settings.mass = mass;
        settings.linearDamping = 0.0f;
        settings.angularDamping = 0.0f;
        engine::Ref<engine::SceneObject> clone =
            t.engine.Instantiate(BallTemplate(settings), glm::vec3(0.0f));
        ball = clone->GetComponent<Ball>();
        ball->Init(BallData{.ballIndex = 3});
    }
    void StepTo(int64_t physicsStep) {
        ASSERT_TRUE(t.runner.StepUntil([&] { return world.StepCount() >= physicsStep; }, 60.0));
    }
    void SetSpeed(float speed) { ball->_rb->SetVelocity(glm::vec3(0.0f, 0.0f, speed)); }
    int Kicks() const { return t.log.Count("ball stuck"); }

    TestEngine t;
    physics::PhysicsWorld& world;
    Ball* ball = nullptr;
};

// Drawn, or hidden as on the bench before the release: the stuck test runs either way.
class KickedBall : public FloatingBall, public ::testing::WithParamInterface<bool> {};

TEST_P(KickedBall, AtTheStepWhereItsFloatSlowTimeFirstReachesThreeSeconds) {
    if (GetParam()) ball->DisableMeshRenderer();
    // Drifting and spinning too slowly to count as moving.
    ball->_rb->SetVelocity(glm::vec3(0.2f, -0.2f, 0.2f));
    ball->_rb->SetAngularVelocity(glm::vec3(3.0f, -2.0f, 1.0f));
    // 150 steps of 0.02 s add up to 2.99999785 in float: the kick comes one step later.
    StepTo(150);
    EXPECT_EQ(Kicks(), 0);
    StepTo(151);
    EXPECT_EQ(Kicks(), 1);
    // Stopped dead, then an impulse of 150 straight up.
    const glm::vec3 velocity = ball->_rb->Velocity();
    EXPECT_EQ(velocity.x, 0.0f);
    EXPECT_FLOAT_EQ(velocity.y, 150.0f / 40.0f);
    EXPECT_EQ(velocity.z, 0.0f);
    EXPECT_EQ(ball->_rb->AngularVelocity(), glm::vec3(0.0f));
    StepTo(200);
    EXPECT_EQ(Kicks(), 1) << "the kick's speed clears the timer";
}

INSTANTIATE_TEST_SUITE_P(DrawnOrHidden, KickedBall, ::testing::Bool());

// So heavy that the kick leaves it slower than 0.4.
struct HeavyFloatingBall : FloatingBall {
    HeavyFloatingBall() : FloatingBall(1000.0f) {}
};

TEST_F(HeavyFloatingBall, IsKickedAgainAtEveryStepWhileTheKickLeavesItSlow) {
    StepTo(151);
    EXPECT_EQ(Kicks(), 1);
    EXPECT_FLOAT_EQ(ball->_rb->Velocity().y, 0.15f);
    StepTo(160);
    EXPECT_EQ(Kicks(), 10) << "the kick leaves the slow time as it was";
}

struct SpeedCase {
    float speed;
    int kicksBy200;
};

class StuckSpeed : public FloatingBall, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(StuckSpeed, CountsAsSlowOnlyBelowPointFourUnitsPerSecond) {
    SetSpeed(GetParam().speed);
    StepTo(200);
    EXPECT_EQ(Kicks(), GetParam().kicksBy200);
}

INSTANTIATE_TEST_SUITE_P(Thresholds, StuckSpeed,
                         ::testing::Values(SpeedCase{0.4f, 0}, SpeedCase{0.39f, 1}));

TEST_F(FloatingBall, OneFastStepStartsTheSlowTimeAgain) {
    StepTo(100);
    SetSpeed(0.4f);
    StepTo(101);
    SetSpeed(0.0f);
    StepTo(251);
    EXPECT_EQ(Kicks(), 0);
    StepTo(252);
    EXPECT_EQ(Kicks(), 1);
}

// Reads the world's gravity at every physics step, after the settings have drawn it.
class GravityProbe : public engine::Behaviour {
public:
    explicit GravityProbe(physics::PhysicsWorld& world) : world_(world) {}
    std::vector<glm::vec3> seen;

protected:
    void OnPhysicsStep() override { seen.push_back(world_.Gravity()); }

private:
    physics::PhysicsWorld& world_;
};

TEST(GameplayGravity, StartsAtTwentyDownThenIsRedrawnAtEveryStepKeepingXAndZ) {
    TestEngine t;
    physics::PhysicsWorld& world = physics::PhysicsWorld::Install(t.engine);
    t.engine.GetRandom().Seed(99);
    engine::Random sameDraws(99);
    BuildGameplaySettings(t.engine);
    GravityProbe& probe = t.engine.CreateObject("probe").AddComponent<GravityProbe>(world);

    t.runner.StepFrame();  // first starts, no physics step yet
    EXPECT_EQ(world.Gravity(), glm::vec3(0.0f, -20.0f, 0.0f));
    world.SetGravity(glm::vec3(3.0f, -20.0f, 4.0f));

    t.runner.StepSeconds(4.0);
    ASSERT_EQ(probe.seen.size(), static_cast<size_t>(world.StepCount()));
    for (const glm::vec3& gravity : probe.seen) {
        EXPECT_EQ(gravity.x, 3.0f);
        EXPECT_EQ(gravity.z, 4.0f);
        EXPECT_GE(gravity.y, -20.0f);
        EXPECT_LE(gravity.y, -15.0f);
        EXPECT_EQ(gravity.y, sameDraws.Range(-20.0f, -15.0f))
            << "one draw of the shared generator per step";
    }
}

}  // namespace
