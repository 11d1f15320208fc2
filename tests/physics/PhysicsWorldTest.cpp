/*
 * Checks how bodies move, leave and rejoin the physics world, and that a whole simulation repeats
 * exactly. The fixture tests build a scene with Ball and Box, advance it through the runner or by
 * a direct world step, then compare poses, velocities and the world's counts with hand-worked
 * values. Activity changes are checked before any further step, because colliders and contact
 * pairs must follow them at once. The determinism test builds its own engine twice instead of
 * using the fixture.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "physics/PhysicsFixture.h"

namespace {

using PhysicsWorldTest = PhysicsFixture;

TEST_F(PhysicsWorldTest, GravityTakenAtEachStepMovesBodiesAndTheirObjects) {
    engine::SceneObject& ball = Ball("ball", glm::vec3(0.0f, 10.0f, 0.0f));
    t.runner.StepFrames(2);  // one physics step in zero gravity
    ASSERT_EQ(world.StepCount(), 1);
    EXPECT_EQ(ball.GetTransform().LocalPosition().y, 10.0f);

    // Changed after the ball has joined, so the test passes only if a step uses the current
    // gravity.
    world.SetGravity(glm::vec3(1.0f, -20.0f, 0.0f));
    EXPECT_EQ(world.Gravity(), glm::vec3(1.0f, -20.0f, 0.0f));
    // One step of 0.02 s adds gravity times time: -20 * 0.02 = -0.4 on y and 1 * 0.02 = 0.02 on x.
    world.Step(0.02f);
    EXPECT_NEAR(Body(ball).Velocity().y, -0.4f, 1e-5f);
    EXPECT_NEAR(Body(ball).Velocity().x, 0.02f, 1e-6f);
    EXPECT_LT(ball.GetTransform().LocalPosition().y, 10.0f)
        << "the pose is written back after the step";
}

TEST_F(PhysicsWorldTest, ImpulseChangesVelocityByImpulseOverMass) {
    engine::SceneObject& ball = Ball("ball", glm::vec3(0.0f), 0.5f, 4.0f);
    Body(ball).SetVelocity(glm::vec3(1.0f, 0.0f, 0.0f));
    // Impulse 8 over mass 4 adds 2 on y; the x velocity set before must survive.
    Body(ball).AddImpulse(glm::vec3(0.0f, 8.0f, 0.0f));
    EXPECT_EQ(Body(ball).Velocity(), glm::vec3(1.0f, 2.0f, 0.0f));
    Body(ball).SetAngularVelocity(glm::vec3(0.0f, 3.0f, 0.0f));
    EXPECT_EQ(Body(ball).AngularVelocity(), glm::vec3(0.0f, 3.0f, 0.0f));
}

TEST_F(PhysicsWorldTest, DeactivatedBodyLeavesTheWorldAndRejoinsWithItsPoseAndVelocity) {
    engine::SceneObject& ball = Ball("ball", glm::vec3(0.0f));
    Body(ball).SetVelocity(glm::vec3(3.0f, 0.0f, 0.0f));
    t.runner.StepSeconds(0.5);
    const glm::vec3 left = ball.GetTransform().LocalPosition();
    ASSERT_GT(left.x, 1.0f);

    ball.SetActive(false);
    EXPECT_EQ(world.ColliderCount(), 0u);
    t.runner.StepSeconds(1.0);
    EXPECT_EQ(ball.GetTransform().LocalPosition(), left);

    ball.SetActive(true);
    EXPECT_EQ(world.ColliderCount(), 1u);
    EXPECT_EQ(Body(ball).Velocity(), glm::vec3(3.0f, 0.0f, 0.0f));
    t.runner.StepSeconds(0.5);
    // Half a second at 3 units/s covers 1.5 units; the tolerance is a little over the 0.06 units
    // travelled in one 0.02 s step.
    EXPECT_NEAR(ball.GetTransform().LocalPosition().x, left.x + 1.5f, 0.07f);
}

TEST_F(PhysicsWorldTest, DestroyedObjectLeavesTheWorldAtOnce) {
    engine::SceneObject& ball = Ball("ball", glm::vec3(0.0f));
    engine::Ref<engine::SceneObject> handle(ball);
    t.engine.Destroy(ball);
    EXPECT_EQ(world.ColliderCount(), 0u);
    EXPECT_TRUE(handle) << "its fields answer until the end of the frame";
    t.runner.StepFrame();
    EXPECT_FALSE(handle);
}

TEST_F(PhysicsWorldTest, StaticColliderSwitchesWithItsObject) {
    world.SetGravity(glm::vec3(0.0f, -10.0f, 0.0f));
    // The gate's top face lies at y = -0.5 + 0.5 = 0, so a ball of radius 0.5 rests with its
    // centre at 0.5.
    engine::SceneObject& gate =
        Box("gate", glm::vec3(0.0f, -0.5f, 0.0f), glm::vec3(2.0f, 0.5f, 2.0f), false);
    engine::SceneObject& ball = Ball("ball", glm::vec3(0.0f, 1.0f, 0.0f));
    t.runner.StepSeconds(1.0);
    EXPECT_NEAR(ball.GetTransform().WorldPosition().y, 0.5f, 0.05f);

    gate.SetActive(false);
    // Free fall for 0.5 s under 10 units/s^2 drops about 1.25 units, from 0.5 to roughly -0.75.
    t.runner.StepSeconds(0.5);
    EXPECT_LT(ball.GetTransform().WorldPosition().y, -0.5f) << "nothing holds the ball any more";
}

// A race's end takes every ball out in one frame, and lava some in one step: only the contacts
// of the bodies that leave go with them, and one that comes straight back rests as before.
TEST_F(PhysicsWorldTest, ManyBodiesLeavingAtOnceLeaveTheOthersAsTheyWere) {
    world.SetGravity(glm::vec3(0.0f, -10.0f, 0.0f));
    Box("floor", glm::vec3(0.0f, -0.5f, 0.0f), glm::vec3(20.0f, 0.5f, 20.0f), false);
    std::vector<engine::SceneObject*> balls;
    // Centres run from x = -9 to 9 in steps of 2, leaving a gap of 1 unit between neighbours, so
    // each ball touches just the floor and makes one pair.
    for (int i = 0; i < 10; ++i)
        balls.push_back(&Ball("ball" + std::to_string(i),
                              glm::vec3(static_cast<float>(i) * 2.0f - 9.0f, 0.5f, 0.0f)));
    t.runner.StepSeconds(0.5);
    ASSERT_EQ(world.TouchingPairCount(), 10u);

    for (int i = 0; i < 10; i += 2) balls[i]->SetActive(false);
    // Floor and ten balls make 11 colliders; the five even balls leave 6. Ball 4 then returns and
    // 7 and 9 go, which gives 5: the floor and balls 1, 3, 4 and 5.
    EXPECT_EQ(world.ColliderCount(), 6u);
    balls[4]->SetActive(true);
    balls[7]->SetActive(false);
    balls[9]->SetActive(false);
    EXPECT_EQ(world.ColliderCount(), 5u);
    t.runner.StepSeconds(1.0);

    EXPECT_EQ(world.TouchingPairCount(), 4u);
    for (int i : {1, 3, 4, 5}) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(balls[i]->GetTransform().WorldPosition().y, 0.5f, 0.05f);
    }
}

// A pile of balls tumbling down a tilted floor against a wall, with contacts all around.
std::vector<float> SimulatePile(std::vector<std::string>* journalOut) {
    TestEngine t;
    physics::PhysicsWorld& world = physics::PhysicsWorld::Install(t.engine);
    world.SetGravity(glm::vec3(0.0f, -17.5f, 0.0f));
    auto journal = std::make_shared<std::vector<std::string>>();
    engine::SceneObject& floor = t.engine.CreateObject("floor");
    // A positive turn about x lowers the +z end, so the balls roll towards the wall at z = 8.
    floor.GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(15.0f), glm::vec3(1, 0, 0)));
    floor.AddComponent<physics::BoxCollider>(glm::vec3(5.0f, 0.5f, 10.0f));
    engine::SceneObject& wall = t.engine.CreateObject("wall");
    wall.GetTransform().SetLocalPosition(glm::vec3(0.0f, -2.0f, 8.0f));
    wall.AddComponent<physics::BoxCollider>(glm::vec3(5.0f, 3.0f, 0.5f));
    // The wall alone keeps a journal, so contacts with the floor or between balls leave no entry.
    wall.AddComponent<ContactJournal>(journal);
    std::vector<engine::SceneObject*> balls;
    for (int i = 0; i < 20; ++i) {
        engine::SceneObject& ball = t.engine.CreateObject("ball" + std::to_string(i));
        // Starting heights climb by 0.6 per ball, from 3.0 to 14.4, so the balls land one after
        // another.
        ball.GetTransform().SetLocalPosition(glm::vec3(t.engine.GetRandom().Range(-3.0f, 3.0f),
                                                       3.0f + i * 0.6f,
                                                       t.engine.GetRandom().Range(-6.0f, 0.0f)));
        ball.AddComponent<physics::RigidBody>(
            physics::RigidBody::Settings{.radius = 0.5f, .mass = 2.0f, .friction = 0.4f});
        balls.push_back(&ball);
    }
    t.runner.StepSeconds(4.0);
    std::vector<float> state;
    for (engine::SceneObject* ball : balls) {
        const glm::vec3 p = ball->GetTransform().LocalPosition();
        const glm::vec3 v = ball->GetComponent<physics::RigidBody>()->Velocity();
        // Six floats per ball, in building order, so both runs line up element by element.
        state.insert(state.end(), {p.x, p.y, p.z, v.x, v.y, v.z});
    }
    *journalOut = *journal;
    return state;
}

TEST(PhysicsDeterminism, TheSameSceneGivesBitIdenticalResults) {
    std::vector<std::string> firstJournal, secondJournal;
    const std::vector<float> first = SimulatePile(&firstJournal);
    const std::vector<float> second = SimulatePile(&secondJournal);
    // Has to stop the test on a mismatch, since memcmp reads the first vector's length from both.
    ASSERT_EQ(first.size(), second.size());
    // Comparing bytes is stricter than ==, which would accept 0.0 against -0.0.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
    EXPECT_EQ(firstJournal, secondJournal);
    // Two empty journals would also be equal, so this makes sure that contacts were really
    // compared.
    EXPECT_GE(firstJournal.size(), 10u) << "the pile did reach the wall";
}

}  // namespace
