/*
 * Checks which rank, label, name and height the bot tiles of the ranking board get, from the first
 * layout through a climb to recycling at the bottom edge. Each board test builds a BoardScene at a
 * chosen player rank, reads the tiles through scene.Bot(i), and measures heights in multiples of h
 * with the player at 0. The recycling tests call LeaderBoardExecute first and then pass a
 * fractional rank straight to UpdateTilePosition, so they step no frames themselves. Log lines
 * show which branch an update took.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "BoardScene.h"
#include "ranking/BotNames.h"
#include "scenes/LevelUiRecipes.h"
#include "scenes/UiPieces.h"

namespace {

constexpr float h = BoardScene::kTileHeight;

// Expected name for a rank, found through the same BotNameIndex the names test pins down with
// literals. The index wraps around the list, so ranks 48 apart share a name.
std::string NameOf(int32_t rank) {
    const auto names = BotNames();
    return names[BotNameIndex(rank, names.size())];
}

}  // namespace

// A tile's rank is the player's rank minus its slot: tile 8 in slot 5 gets 1500 - 5 = 1495, and
// tile 9 in slot -4 gets 1504.
TEST(LeaderBoardLayout, TilesAlternateAboveAndBelowThePlayer) {
    BoardScene scene(1500);
    struct Expected {
        size_t index;
        int32_t rank;
        float slot;
    };
    // Even tiles take the slots above (1, 2, ...), odd ones level with the player and below.
    const Expected expected[] = {{0, 1499, 1}, {1, 1500, 0},  {2, 1498, 2}, {3, 1501, -1},
                                 {4, 1497, 3}, {5, 1502, -2}, {6, 1496, 4}, {7, 1503, -3},
                                 {8, 1495, 5}, {9, 1504, -4}};
    for (const auto& e : expected) {
        SCOPED_TRACE("tile " + std::to_string(e.index));
        const Tiles& tile = scene.Bot(e.index);
        EXPECT_EQ(tile.orderValue, e.rank);
        EXPECT_EQ(tile.order->GetText(), "#" + std::to_string(e.rank));
        EXPECT_EQ(tile.name->GetText(), NameOf(e.rank));
        EXPECT_EQ(BoardScene::HeightOf(tile), e.slot * h);
        EXPECT_TRUE(tile.tileRect);
    }
    EXPECT_EQ(BoardScene::HeightOf(scene.board->playerTile), 0.0f);
    // A literal, because NameOf alone would follow a change in the name list: 1500 = 31 * 48 + 12,
    // and entry 12 is James.
    EXPECT_EQ(scene.Bot(1).name->GetText(), "James");
    EXPECT_EQ(scene.board->playerTile.name->GetText(), "You");
}

TEST(LeaderBoardLayout, NearTheTopTilesWithoutARankKeepTheirSceneValuesAndStayOutOfTheClimb) {
    BoardScene scene(2);
    // Slots 1 and 0 and everything below get ranks; slot 2 and up would be rank 0 or less.
    EXPECT_EQ(scene.Bot(0).orderValue, 1);
    EXPECT_EQ(scene.Bot(1).orderValue, 2);
    EXPECT_EQ(scene.Bot(3).orderValue, 3);
    EXPECT_EQ(scene.Bot(0).order->GetText(), "#1");
    EXPECT_EQ(scene.Bot(0).name->GetText(), "Stephen");
    // Slots 2 to 5 would be ranks 0 to -3 here.
    for (size_t i : {2u, 4u, 6u, 8u}) {
        SCOPED_TRACE("tile " + std::to_string(i));
        EXPECT_EQ(scene.Bot(i).order->GetText(), "#0");
        EXPECT_EQ(scene.Bot(i).name->GetText(), "Editor");
        EXPECT_EQ(BoardScene::HeightOf(scene.Bot(i)), BoardScene::EditorHeight(i));
        EXPECT_FALSE(scene.Bot(i).tileRect);
    }

    scene.board->LeaderBoardExecute(true);
    // The climb has to be over before the checks below can show that it left these tiles alone.
    ASSERT_TRUE(scene.FinishClimb());
    EXPECT_EQ(scene.data.playerOrder, 1);
    for (size_t i : {2u, 4u, 6u, 8u}) {
        EXPECT_EQ(BoardScene::HeightOf(scene.Bot(i)), BoardScene::EditorHeight(i));
        EXPECT_EQ(scene.Bot(i).order->GetText(), "#0");
    }
}

TEST(LeaderBoardLayout, ANewerBoardReplacesTheOlderOne) {
    BoardScene scene(1500);
    const engine::Ref<engine::SceneObject> olderObject(scene.board->GetObject());
    LeaderBoard* newer =
        &BuildRankingBoard(scene.t.engine, UiCanvas(scene.t.engine, "Other canvas"), scene.data);

    EXPECT_EQ(LeaderBoard::Instance.Get(), newer);
    EXPECT_TRUE(olderObject);  // destruction waits for the end of the frame
    scene.t.runner.StepFrame();
    EXPECT_FALSE(olderObject);
    // Destroying the older board must not clear the Instance that the newer one has taken over.
    EXPECT_EQ(LeaderBoard::Instance.Get(), newer);
}

TEST(LeaderBoardNames, RanksPickNamesByTheirRemainderAndNegativeRanksStillHaveOne) {
    const auto names = BotNames();
    ASSERT_EQ(names.size(), 48u);
    // Six of the 48 entries repeat an earlier name, so two ranks can share a name without sharing
    // a remainder.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 42u);
    const std::pair<int32_t, const char*> cases[] = {
        {1, "Stephen"}, {48, "Albert"}, {1500, "James"}, {49, "Stephen"}, {96, "Albert"},
        {47, "Andy"},   {0, "Albert"},  {-1, "Andy"},    {-2, "Novak"},   {-48, "Albert"},
    };
    // The remainder is never negative: -1 gives 47 (Andy) and -2 gives 46 (Novak), so a negative
    // rank still indexes inside the list.
    for (const auto& [rank, name] : cases) EXPECT_EQ(NameOf(rank), name) << "rank " << rank;
    EXPECT_EQ(BotNameIndex(INT32_MIN, 48), 16u);  // -2147483648 = -44739243 * 48 + 16
}

TEST(LeaderBoardLayout, SetOrderAndNameRelabelsFromTheStoredRankWithoutMovingTiles) {
    BoardScene scene(0);
    // Rank 0 lays nothing out; relabelling still gives every tile a rank and a name.
    scene.board->SetOrderAndName();
    EXPECT_EQ(scene.board->playerTile.order->GetText(), "#1");
    EXPECT_EQ(scene.board->playerTile.name->GetText(), "You");
    // Relabelling does not number by slot: the layout's rule would give tile 0 rank -1 and tile 9
    // rank 4, not -2 and 7.
    EXPECT_EQ(scene.Bot(0).order->GetText(), "#-2");
    EXPECT_EQ(scene.Bot(0).name->GetText(), "Novak");
    EXPECT_EQ(scene.Bot(9).order->GetText(), "#7");
    EXPECT_EQ(scene.Bot(9).name->GetText(), NameOf(7));
    EXPECT_EQ(BoardScene::HeightOf(scene.Bot(9)), -4.0f * h);
}

// The bottom tile (tile 9, rank 1504) at the edge of the view: 4.5 slots below the player stays,
// anything further comes back above the best bot (tile 8, rank 1495).
TEST(LeaderBoardRecycling, ATileMoreThanFourAndAHalfSlotsBelowComesBackAboveTheTop) {
    BoardScene scene(1500);
    scene.board->LeaderBoardExecute(true);
    Tiles& bottom = scene.Bot(9);

    // 1499.5 - 1504 = -4.5 slots, exactly on the limit, which still counts as in view. The value
    // is exact in a float, so the height can be compared with EXPECT_EQ.
    scene.board->UpdateTilePosition(bottom, 1499.5f);
    EXPECT_EQ(BoardScene::HeightOf(bottom), -4.5f * h);
    EXPECT_EQ(bottom.orderValue, 1504);
    EXPECT_FALSE(scene.t.log.Contains("change order up"));

    // 1499.49 - 1504 = -4.51 slots, just past the limit. The new rank is the smallest on the board
    // less one, 1495 - 1 = 1494, which puts the tile at 1499.49 - 1494 = 5.49 slots.
    scene.board->UpdateTilePosition(bottom, 1499.49f);
    EXPECT_EQ(scene.t.log.Count("change order up"), 1);
    EXPECT_EQ(scene.t.log.Count("smallest order 1495"), 1);
    EXPECT_EQ(bottom.orderValue, 1494);
    EXPECT_EQ(bottom.order->GetText(), "#1494");
    EXPECT_EQ(bottom.name->GetText(), NameOf(1494));
    // In the same update it moves to one slot above the old top: never drawn below with its
    // new rank.
    EXPECT_NEAR(BoardScene::HeightOf(bottom), 5.49f * h, 0.01f);
}

TEST(LeaderBoardRecycling, WithRankOneOnTheBoardATileBelowStaysWhereItIs) {
    BoardScene scene(6);  // ranks 1 to 10, the top tile at #1
    scene.board->LeaderBoardExecute(true);
    Tiles& bottom = scene.Bot(9);  // rank 10
    // 5.4 - 10 = -4.6 slots is past the limit, so the recycling branch is entered and logs its
    // first line. One better than rank 1 would be rank 0, so it stops before the "smallest order"
    // line and the tile keeps rank 10.
    scene.board->UpdateTilePosition(bottom, 5.4f);
    EXPECT_EQ(scene.t.log.Count("change order up"), 1);
    EXPECT_EQ(scene.t.log.CountStartingWith("smallest order "), 0);
    EXPECT_EQ(bottom.orderValue, 10);
    EXPECT_EQ(bottom.order->GetText(), "#10");
}
