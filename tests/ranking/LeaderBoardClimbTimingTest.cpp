#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "BoardScene.h"
#include "TweenProbe.h"

namespace {

constexpr float h = BoardScene::kTileHeight;

float ScaleOf(const Tiles& tile) { return tile.tile->GetTransform().LocalScale().x; }

}  // namespace

// One climb from #1500, frame by frame: the swell eases out over 0.2 s, the count-down runs an
// in-out sine over 4 s with the bots placed by the fractional rank, and over the last 0.3 s the
// overtaken bots slide down one slot in-out sine while the player's tile eases back. The walk
// stops at the first frame that strays from its curve.
TEST(LeaderBoardClimbTiming, EachPhaseOfTheClimbFollowsItsEaseAndLength) {
    BoardScene scene(1500);
    engine::Engine& engine = scene.t.engine;
    const int64_t start = engine.Time().Ticks();
    scene.board->LeaderBoardExecute(true);
    const auto from = 1500.0f;
    const auto target = static_cast<float>(scene.board->playerOrderTarget);
    const int64_t countDown = start + engine::SecondsToTicks(0.2);
    const int64_t insertion = countDown + engine::SecondsToTicks(4.0);
    const int64_t end = insertion + engine::SecondsToTicks(0.3);
    Tiles& player = scene.board->playerTile;

    while (!HasFailure() && engine.Time().Ticks() < countDown) {
        scene.t.runner.StepFrame();
        const int64_t now = engine.Time().Ticks();
        EXPECT_NEAR(ScaleOf(player),
                    TweenedValue(tween::kDefaultEase, 1.0f, 1.2f, now - start, 0.2), 1e-5f)
            << "at tick " << now - start;
    }

    int framesWithAFraction = 0;
    while (!HasFailure() && engine.Time().Ticks() < insertion) {
        std::vector<int32_t> ranksBefore;
        for (const Tiles& tile : scene.board->tiles) ranksBefore.push_back(tile.orderValue);
        scene.t.runner.StepFrame();
        const int64_t now = engine.Time().Ticks();
        const float rank = TweenedValue(tween::Ease::InOutSine, from, target, now - countDown, 4.0);
        SCOPED_TRACE(testing::Message() << (now - countDown) << " ticks into the count-down");

        EXPECT_NEAR(scene.data.playerOrder, std::trunc(rank), 1.0);
        EXPECT_EQ(player.order->GetText(), "#" + std::to_string(scene.data.playerOrder));
        // The bots stand by the fraction, not by the whole rank the label shows. A bot that was
        // just recycled above the top is placed by its new rank in the next frame.
        if (rank - std::trunc(rank) > 0.1f) ++framesWithAFraction;
        for (size_t i = 0; i < scene.board->tiles.size(); ++i) {
            const Tiles& tile = scene.board->tiles[i];
            if (tile.orderValue != ranksBefore[i]) continue;
            EXPECT_NEAR(BoardScene::HeightOf(tile),
                        (rank - static_cast<float>(tile.orderValue)) * h, 0.05f)
                << tile.tile->Name();
        }
    }
    EXPECT_GT(framesWithAFraction, 100);
    EXPECT_EQ(scene.data.playerOrder, scene.board->playerOrderTarget);

    // The insertion starts from where the count-down left every tile.
    std::vector<float> heightsBefore;
    for (const Tiles& tile : scene.board->tiles)
        heightsBefore.push_back(BoardScene::HeightOf(tile));
    EXPECT_NEAR(ScaleOf(player), 1.2f, 1e-5f);
    int slid = 0;
    while (!HasFailure() && engine.Time().Ticks() < end) {
        EXPECT_FALSE(scene.Done());
        scene.t.runner.StepFrame();
        const int64_t now = engine.Time().Ticks();
        SCOPED_TRACE(testing::Message() << (now - insertion) << " ticks into the insertion");
        EXPECT_NEAR(ScaleOf(player),
                    TweenedValue(tween::kDefaultEase, 1.2f, 1.0f, now - insertion, 0.3), 1e-5f);
        slid = 0;
        for (size_t i = 0; i < scene.board->tiles.size(); ++i) {
            const Tiles& tile = scene.board->tiles[i];
            const bool overtaken = static_cast<float>(tile.orderValue) > target;
            if (overtaken) ++slid;
            const float to =
                overtaken ? (target - static_cast<float>(tile.orderValue)) * h : heightsBefore[i];
            EXPECT_NEAR(
                BoardScene::HeightOf(tile),
                TweenedValue(tween::Ease::InOutSine, heightsBefore[i], to, now - insertion, 0.3),
                0.05f)
                << tile.tile->Name();
        }
    }
    EXPECT_GT(slid, 0);
    EXPECT_TRUE(scene.Done());
}
