/*
 * Runs a whole race twice with the same seed and expects the same exits in the same physics steps.
 * Each run builds its own save folder, course and journal, so nothing but the seed links them. The
 * journal notes each ball as it goes inactive, and RunRace sorts those notes into finishers and
 * losses.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "race/OutJournal.h"
#include "race/RaceCourse.h"

namespace {

struct RaceResult {
    std::vector<BallOut> outs;
    std::vector<int> finishingOrder;
    int lostInLava = 0;
    bool ended = false;
};

// Five balls from the start button to the race's end over the whole course.
RaceResult RunRace(uint64_t seed) {
    SaveFolder saves;
    auto journal = std::make_shared<std::vector<BallOut>>();
    physics::PhysicsWorld* world = nullptr;
    RaceCourse course(saves, {.ballCount = 5,
                              .trackDataSave = 2,
                              .decorateBall =
                                  [&](engine::SceneObject& ball) {
                                      ball.AddComponent<OutJournal>(journal, *world);
                                  },
                              .seed = seed});
    world = &course.world;
    course.runner.StepFrame();
    course.race->RestartGame();

    RaceResult result;
    result.ended = course.runner.StepUntil([&] { return course.SdkEvents("finished") > 0; }, 30.0);
    // Copied while the course is still alive, so nothing noted during its teardown can get into
    // the result.
    result.outs = *journal;
    for (const BallOut& out : result.outs) {
        for (const auto& record : *course.race->BallDataContainer()) {
            // An exit without destruction is a fall into lava. The finished flag alone can't tell
            // the two apart, because lava sets it too. A destroyed ball without the flag was
            // cleared away at the race's end and counts as neither.
            if (record->ballIndex != out.ballIndex) continue;
            if (!out.destroyed) ++result.lostInLava;
            if (out.destroyed && record->isFinished) result.finishingOrder.push_back(out.ballIndex);
        }
    }
    return result;
}

TEST(FullRace, FiveBallsRollFromTheReleaseToTheEndTheSameWayForTheSameSeed) {
    const RaceResult first = RunRace(11);
    ASSERT_TRUE(first.ended);
    EXPECT_FALSE(first.finishingOrder.empty());
    EXPECT_EQ(first.outs.size(), 5u)
        << "every ball left the race: finished, lost, or removed at the end";
    // At the end test, more than two done or at most one running.
    const int done = static_cast<int>(first.finishingOrder.size()) + first.lostInLava;
    // Two finishers and one loss make 3, which is enough. The count can go higher, since a fall
    // into lava doesn't end the race while other balls run.
    EXPECT_TRUE(done > 2 || 5 - done <= 1) << done;

    const RaceResult second = RunRace(11);
    EXPECT_EQ(second.finishingOrder, first.finishingOrder);
    EXPECT_EQ(second.outs, first.outs) << "bit-identical down to the step of every exit";
}

}  // namespace
