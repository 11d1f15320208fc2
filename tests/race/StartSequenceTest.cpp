/*
 * Covers a race from its start to the release of the balls: crediting and cloning each ball,
 * choosing its spawn point, drawing it, and dropping the blocker that holds it on the bench. The
 * timing test counts single frames to pin each change to its exact frame. The others read the log
 * or the clones right after the balls are readied, without stepping further, so nothing has moved
 * yet.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/SceneObject.h"
#include "race/Ball.h"
#include "race/RaceCourse.h"

namespace {

TEST(StartSequence, BallsWaitUndrawnForTwoSecondsThenDrawnForOneThenRoll) {
    SaveFolder saves;
    RaceCourse course(saves);
    course.runner.StepFrame();
    course.race->RestartGame();
    EXPECT_EQ(course.sdk.Lines(), std::vector<std::string>{R"({"event":"gameStarted","level":0})"})
        << "sent as the race starts";

    // Asks for the balls afresh on each call, so it counts the current ones.
    auto drawn = [&] {
        int count = 0;
        for (Ball* ball : course.Balls()) count += ball->meshRenderer->IsDrawn() ? 1 : 0;
        return count;
    };
    auto blockerUp = [&] { return course.bench->blocker->ActiveSelf(); };
    // Balls behind the blocker, up the bench from it.
    const engine::SceneObject& blocker = *course.bench->blocker;
    // The blocker's forward axis points down the slope, so a negative dot product means the ball
    // is still uphill of it. Only the side matters, not the distance.
    auto held = [&] {
        int count = 0;
        for (Ball* ball : course.Balls()) {
            const glm::vec3 from =
                ball->GetTransform().WorldPosition() - blocker.GetTransform().WorldPosition();
            count += glm::dot(from, RaceCourse::ForwardOf(blocker)) < 0.0f ? 1 : 0;
        }
        return count;
    };
    ASSERT_EQ(course.Balls().size(), 2u);

    // At 60 frames a second this is one frame short of 2 s. Stepping the last frame on its own
    // catches a change that comes early as well as one that comes late.
    course.runner.StepFrames(119);
    EXPECT_EQ(drawn(), 0);
    course.runner.StepFrame();  // 2 s
    EXPECT_EQ(drawn(), 2);
    EXPECT_TRUE(blockerUp());
    EXPECT_EQ(held(), 2);
    course.runner.StepFrames(59);
    EXPECT_TRUE(blockerUp());
    EXPECT_EQ(held(), 2) << "the blocker holds the balls on the bench";
    course.runner.StepFrame();  // 3 s
    EXPECT_FALSE(blockerUp());

    // Measured at the moment of release, so that the movement checked next is only what the ball
    // rolls afterwards.
    const float heldAt = course.Balls()[0]->GetTransform().WorldPosition().z;
    course.runner.StepSeconds(1.0);
    EXPECT_GT(course.Balls()[0]->GetTransform().WorldPosition().z, heldAt + 0.5f)
        << "released balls roll";
    EXPECT_EQ(held(), 0) << "past the blocker's place";
}

// Writes one line as a ball clone is created.
class BuildNotice : public engine::Behaviour {
protected:
    void OnCreate() override { Write("[test] ball built"); }
};

TEST(StartSequence, EachBallEarnsItsTrackMoneyJustBeforeItIsCloned) {
    SaveFolder saves;
    RaceCourse course(saves, {.ballCount = 4, .decorateBall = [](engine::SceneObject& ball) {
                                  ball.AddComponent<BuildNotice>();
                              }});
    course.runner.StepFrame();
    // Drops the lines written while the scene opened, which could hold the same skipped call.
    course.log.Clear();
    course.race->RestartGame();

    // The scene has no flow controller, so each credit shows as its skipped call.
    const std::string credit = "[core] no live UIManager: call skipped";
    std::vector<std::string> spawning;
    for (const std::string& line : course.log.Lines())
        if (line == credit || line == "[test] ball built") spawning.push_back(line);
    std::vector<std::string> expected;
    // Strict alternation is the point: four credits followed by four clones would have the same
    // counts but fail the comparison.
    for (int i = 0; i < 4; ++i) expected.insert(expected.end(), {credit, "[test] ball built"});
    EXPECT_EQ(spawning, expected);
}

// A bench of rows times columns spawn points, and the number of balls to place on them; no case
// has more balls than points.
struct SpawnCase {
    int rows;
    int columns;
    int balls;
};

class SpawnPoints : public ::testing::TestWithParam<SpawnCase> {};

TEST_P(SpawnPoints, AreDrawnWithoutReplacementAndChangeFromRaceToRace) {
    SaveFolder saves;
    const SpawnCase c = GetParam();
    RaceCourse course(saves,
                      {.ballCount = c.balls, .spawnRows = c.rows, .spawnColumns = c.columns});
    // The points' positions are taken once, as the key for recognising where each ball was put.
    std::vector<glm::vec3> points;
    for (const auto& point : course.bench->spawnPoints)
        points.push_back(point->GetTransform().WorldPosition());

    // Each entry lists, in record order, the point each ball got. The set merges equal lists, so
    // more than one entry means that the draw changed.
    std::set<std::vector<int>> assignments;
    for (int race = 0; race < 8; ++race) {
        // Readies the balls eight times without running a race; each round replaces the assignment
        // looked at before.
        course.bench->ReadyBalls();
        const BallDataList& records = *course.race->BallDataContainer();
        ASSERT_EQ(records.size(), static_cast<size_t>(c.balls));
        std::vector<int> pointOfRecord;
        for (const auto& record : records) {
            ASSERT_TRUE(record->ball);
            EXPECT_EQ(record->ball->Index(), record->ballIndex);
            const glm::vec3 at = record->ball->GetTransform().WorldPosition();
            int point = -1;
            // Exact equality works because no frame is stepped between spawning and reading, so
            // physics has not moved the ball.
            for (size_t i = 0; i < points.size(); ++i)
                if (at == points[i]) point = static_cast<int>(i);
            EXPECT_NE(point, -1) << "spawned on a spawn point";
            pointOfRecord.push_back(point);
        }
        // Two balls on one point would merge in the set and make it smaller than the record list.
        EXPECT_EQ(std::set<int>(pointOfRecord.begin(), pointOfRecord.end()).size(), records.size())
            << "one ball per point";
        assignments.insert(pointOfRecord);
    }
    EXPECT_GT(assignments.size(), 1u) << "the draw changes between races";
}

// The first case fills every point, leaving 3 x 2 x 1 = 6 possible assignments. The other two
// leave points free: one of six, and three of five.
INSTANTIATE_TEST_SUITE_P(Benches, SpawnPoints,
                         ::testing::Values(SpawnCase{1, 3, 3}, SpawnCase{2, 3, 5},
                                           SpawnCase{1, 5, 2}));

}  // namespace
