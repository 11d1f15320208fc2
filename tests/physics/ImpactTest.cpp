#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "physics/PhysicsFixture.h"

using ::testing::ElementsAre;

namespace {

// Writes every impact it hears into the fixture's journal, and keeps the impulses.
class ImpactJournal final : public physics::ImpactListener {
public:
    explicit ImpactJournal(std::shared_ptr<std::vector<std::string>> journal)
        : journal_(std::move(journal)) {}

    void OnImpact(const physics::Impact& impact) override {
        journal_->push_back("impact " + impact.first.GetObject().Name() + " " +
                            impact.second.GetObject().Name());
        impulses.push_back(impact.impulse);
    }

    std::vector<float> impulses;

private:
    std::shared_ptr<std::vector<std::string>> journal_;
};

struct Impacts : PhysicsFixture {
    Impacts() { world.AddImpactListener(listener, 1.0f); }
    ~Impacts() override { world.RemoveImpactListener(listener); }

    ImpactJournal listener{journal};
};

}  // namespace

TEST_F(Impacts, ALandingIsOneImpactAsHardAsTheFallAndRollingOnMakesNoMore) {
    world.SetGravity(glm::vec3(0.0f, -10.0f, 0.0f));
    Box("floor", glm::vec3(0.0f), glm::vec3(50.0f, 0.5f, 50.0f), false);
    // Thrown along the floor from where it lands at 2, 4 and 8 m/s, and rolling on.
    const float speeds[] = {2.0f, 4.0f, 8.0f};
    for (size_t i = 0; i < std::size(speeds); ++i) {
        const float speed = speeds[i];
        SCOPED_TRACE(speed);
        const float height = speed * speed / 20.0f;
        engine::SceneObject& ball =
            Ball("ball" + std::to_string(i), glm::vec3(4.0f * i, 1.0f + height, 0.0f), 0.5f, 10.0f);
        Body(ball).SetVelocity(glm::vec3(0.0f, 0.0f, 3.0f));
        t.runner.StepSeconds(std::sqrt(height / 5.0f) + 0.2);
        ASSERT_EQ(listener.impulses.size(), i + 1);
        // Mass 10 stopped from `speed`: an impulse of ten times the speed, and a little more for
        // the speed gained in the last step and the weight held in it (10 x 10 x 0.02 each).
        EXPECT_GT(listener.impulses.back(), 10.0f * speed);
        EXPECT_LT(listener.impulses.back(), 10.0f * speed + 5.0f);

        // Its weight pushes 2 into the floor at every step, above the listener's 1.
        t.runner.StepSeconds(1.0);
        EXPECT_EQ(listener.impulses.size(), i + 1) << "rolling on is no new impact";
        t.engine.Destroy(ball);
    }
}

TEST_F(Impacts, TwoBallsMeetingAreOneImpactNamedInBuildOrderBeforeTheirCollisionCalls) {
    engine::SceneObject& left = Ball("left", glm::vec3(-2.0f, 0.0f, 0.0f));
    engine::SceneObject& right = Ball("right", glm::vec3(2.0f, 0.0f, 0.0f));
    Body(right).SetVelocity(glm::vec3(-3.0f, 0.0f, 0.0f));
    Body(left).SetVelocity(glm::vec3(3.0f, 0.0f, 0.0f));
    t.runner.StepSeconds(1.0);
    EXPECT_THAT(*journal,
                ElementsAre("impact left right", "left collision right", "right collision left"));
    // Two masses of 1 meeting at 6 m/s and staying together: half of 6 each.
    ASSERT_EQ(listener.impulses.size(), 1u);
    EXPECT_NEAR(listener.impulses[0], 3.0f, 0.45f);
}

TEST_F(Impacts, EachListenerHearsOnlyHitsAsHardAsItAskedAndTriggersMakeNone) {
    ImpactJournal hardOnly{journal};
    world.AddImpactListener(hardOnly, 5.0f);
    Box("zone", glm::vec3(0.0f, 0.0f, 0.0f), glm::vec3(1.0f), true);
    Box("wall", glm::vec3(6.0f, 0.0f, 0.0f), glm::vec3(0.5f, 5.0f, 5.0f), false);
    engine::SceneObject& ball = Ball("ball", glm::vec3(-3.0f, 0.0f, 0.0f));
    Body(ball).SetVelocity(glm::vec3(3.0f, 0.0f, 0.0f));  // through the zone, into the wall
    t.runner.StepSeconds(3.0);
    EXPECT_EQ(listener.impulses.size(), 1u);
    EXPECT_TRUE(hardOnly.impulses.empty()) << "a hit of about 3 is below its 5";

    world.RemoveImpactListener(hardOnly);
    Body(ball).SetVelocity(glm::vec3(-10.0f, 0.0f, 0.0f));
    t.runner.StepSeconds(0.3);
    Body(ball).SetVelocity(glm::vec3(10.0f, 0.0f, 0.0f));
    t.runner.StepSeconds(1.0);
    EXPECT_EQ(listener.impulses.size(), 2u);
    EXPECT_TRUE(hardOnly.impulses.empty()) << "removed: it hears nothing more";
}

TEST_F(Impacts, ABallTouchesSolidOnTheFloorNotInTheAirNorInsideATrigger) {
    world.SetGravity(glm::vec3(0.0f, -10.0f, 0.0f));
    Box("floor", glm::vec3(0.0f), glm::vec3(50.0f, 0.5f, 50.0f), false);
    Box("zone", glm::vec3(10.0f, 5.0f, 0.0f), glm::vec3(2.0f), true);
    engine::SceneObject& resting = Ball("resting", glm::vec3(0.0f, 1.0f, 0.0f));
    engine::SceneObject& falling = Ball("falling", glm::vec3(10.0f, 7.0f, 0.0f));
    t.runner.StepSeconds(0.5);  // the falling ball is inside the zone now
    EXPECT_TRUE(world.TouchesSolid(Body(resting)));
    EXPECT_FALSE(world.TouchesSolid(Body(falling)));

    resting.SetActive(false);
    EXPECT_FALSE(world.TouchesSolid(Body(resting))) << "out of the world, it touches nothing";
}
