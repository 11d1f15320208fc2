/*
 * Plays the ranking board's climb and checks the player's rank, the bot tiles, the saved entry and
 * the next button. A climb swells the player's tile, counts the rank down to a target while saving
 * each new value, then moves the bots below to make room. The climb tests run whole climbs frame
 * by frame; the step tests set a rank and target by hand and call the two tile-recycling steps
 * directly. The log line "Animation Done" is the sign that a climb has ended, so tests that run a
 * second climb must clear the log first.
 */
#include <gtest/gtest.h>

#include <string>

#include "BoardScene.h"
#include "platform/ui/PointerClicks.h"
#include "ranking/BotNames.h"

namespace {

constexpr float h = BoardScene::kTileHeight;
constexpr const char* kNoUiManagerLine = "[core] no live UIManager: call skipped";

// Goes through the same name list and index function as the game code, so a bot's expected name
// follows from its rank alone.
std::string NameOf(int32_t rank) {
    const auto names = BotNames();
    return names[BotNameIndex(rank, names.size())];
}

float ScaleOf(const Tiles& tile) { return tile.tile->GetTransform().LocalScale().x; }

// Every tile the board placed stands at the height of its rank with the player at `rank`.
void ExpectTilesAtTheirRanks(BoardScene& scene, int32_t rank) {
    // A smaller rank number stands higher. With the player at 1500, a bot at 1499 belongs at (1500
    // - 1499) * 120 = 120, and one at 1502 at -240.
    for (const Tiles& tile : scene.board->tiles) {
        EXPECT_NEAR(BoardScene::HeightOf(tile), static_cast<float>(rank - tile.orderValue) * h,
                    1e-3f)
            << tile.tile->Name() << " at #" << tile.orderValue;
    }
}

}  // namespace

TEST(LeaderBoardClimb, FromRank1500TheCountDownSavesEveryRankAndEndsWithTheBotsMadeRoom) {
    BoardScene scene(1500);
    // Hidden beforehand to show that starting a climb turns a bot tile on again.
    scene.Bot(3).tile->SetActive(false);
    scene.board->LeaderBoardExecute(true);
    EXPECT_TRUE(scene.holder->ActiveSelf());
    EXPECT_TRUE(scene.Bot(3).tile->ActiveSelf());
    const int32_t target = scene.board->playerOrderTarget;
    ASSERT_GE(target, 1426);
    // The target is drawn at random, 50 to 74 ranks above the start, so the test checks the range
    // and then works from the value drawn.
    ASSERT_LE(target, 1450);

    // The swell: 0.2 s, and the rank has not moved yet.
    scene.t.runner.StepSeconds(0.2);
    EXPECT_NEAR(ScaleOf(scene.board->playerTile), 1.2f, 1e-5f);
    EXPECT_EQ(scene.SavedText(), "");

    // The count-down: a fraction just under 1500 already shows as #1499, and from then on the
    // label and the saved entry follow the rank frame by frame.
    scene.t.runner.StepFrame();
    EXPECT_EQ(scene.board->playerTile.order->GetText(), "#1499");
    EXPECT_EQ(scene.SavedText(), BoardScene::SavedForm(1499));
    int32_t previous = 1499;
    while (!scene.Done()) {
        // Fails the test instead of looping for ever if the climb never ends.
        ASSERT_LT(scene.t.engine.Time().Seconds(), 5.0);
        scene.t.runner.StepFrame();
        const int32_t rank = scene.data.playerOrder;
        // The rank may stay the same for a frame or skip several, but it must not go back or pass
        // the target.
        EXPECT_LE(rank, previous);
        EXPECT_GE(rank, target);
        EXPECT_EQ(scene.board->playerTile.order->GetText(), "#" + std::to_string(rank));
        EXPECT_EQ(scene.SavedText(), BoardScene::SavedForm(rank));
        // Halfway through the count-down the in-out curve is halfway down.
        if (scene.t.engine.Time().Ticks() == engine::SecondsToTicks(2.2)) {
            // The count-down takes 4 s after the 0.2 s swell, so its middle is at 2.2 s. With a
            // target of 1440 the rank there is 1470, give or take one for rounding.
            EXPECT_NEAR(rank, (1500 + target) / 2.0, 1.0);
        }
        previous = rank;
    }
    // Swell, count-down and the 0.3 s insertion.
    EXPECT_NEAR(scene.t.engine.Time().Seconds(), 4.5, 0.02);
    EXPECT_EQ(scene.data.playerOrder, target);
    EXPECT_EQ(scene.board->playerTile.order->GetText(), "#" + std::to_string(target));
    EXPECT_NEAR(ScaleOf(scene.board->playerTile), 1.0f, 1e-5f);
    EXPECT_GT(scene.t.log.Count("change order up"), 0);

    // The bots from the player's new rank down moved one rank and one slot down, kept their
    // names, and each said so; the bot that shared the rank stands right below the player.
    bool sharedRankFound = false;
    for (const Tiles& tile : scene.board->tiles) {
        // The player alone holds the target rank once the bots have made room.
        EXPECT_NE(tile.orderValue, target);
        if (tile.orderValue <= target) continue;
        EXPECT_EQ(scene.t.log.Count(tile.name->GetText() + " " + std::to_string(tile.orderValue)),
                  1);
        // With a target of 1440, the bot that was #1440 is now #1441 but still carries the name
        // belonging to 1440, hence the minus one.
        EXPECT_EQ(tile.name->GetText(), NameOf(tile.orderValue - 1));
        if (tile.orderValue == target + 1) {
            sharedRankFound = true;
            EXPECT_NEAR(BoardScene::HeightOf(tile), -h, 1e-3f);
        }
    }
    EXPECT_TRUE(sharedRankFound);
    ExpectTilesAtTheirRanks(scene, target);

    EXPECT_TRUE(scene.board->nextButton->GetObject().ActiveSelf());
    EXPECT_EQ(scene.board->nextButton->ListenerCount(), 1);
    EXPECT_EQ(scene.animator->CurrentStateName(0), "Default");
    // Cleared again at the end; while it is set, the recycling steps do nothing.
    EXPECT_FALSE(scene.board->complete);
}

// There is no rank above the first, so the board skips the climb: the end is logged within the
// call, nothing is saved and the tile does not swell.
TEST(LeaderBoardClimb, AtRankOneTheBoardShowsWithItsNextButtonAtOnce) {
    BoardScene scene(1);
    scene.Bot(0).tile->SetActive(false);
    scene.board->LeaderBoardExecute(true);
    EXPECT_TRUE(scene.Done());
    EXPECT_TRUE(scene.holder->ActiveSelf());
    EXPECT_TRUE(scene.Bot(0).tile->ActiveSelf());
    EXPECT_TRUE(scene.board->nextButton->GetObject().ActiveSelf());

    scene.t.runner.StepSeconds(5.0);
    // Still a single line after five seconds, so no climb was left running in the background.
    EXPECT_EQ(scene.t.log.Count("Animation Done"), 1);
    EXPECT_EQ(scene.data.playerOrder, 1);
    EXPECT_EQ(scene.SavedText(), "");
    EXPECT_EQ(ScaleOf(scene.board->playerTile), 1.0f);
}

TEST(LeaderBoardClimb, WithoutGoingUpNoBotIsRecycledAndTheBottomOnesScrollAway) {
    BoardScene scene(1500);
    scene.board->LeaderBoardExecute(false);
    ASSERT_TRUE(scene.FinishClimb());
    EXPECT_FALSE(scene.t.log.Contains("change order up"));
    // The bot started at 1504 and was moved one rank down when the bots made room.
    EXPECT_EQ(scene.Bot(9).orderValue, 1505);  // rank 1504, overtaken
    // Lower than -540 units: it kept scrolling down instead of being brought back above the top.
    EXPECT_LT(BoardScene::HeightOf(scene.Bot(9)), -4.5f * h);
    ExpectTilesAtTheirRanks(scene, scene.data.playerOrder);
}

TEST(LeaderBoardClimb, TheNextButtonRunsItsHandlerOnceAfterSeveralClimbs) {
    BoardScene scene(1);
    scene.board->LeaderBoardExecute(true);
    // A second run must not add a second listener, or one click would run the handler twice.
    scene.board->LeaderBoardExecute(true);
    ASSERT_EQ(scene.board->nextButton->ListenerCount(), 1);

    ui::Click(*scene.board->nextButton);
    scene.t.runner.StepFrame();
    // One entry in the list means that the handler ran once.
    EXPECT_EQ(scene.haptics.Played(), std::vector<int>{8});
    EXPECT_FALSE(scene.holder->ActiveSelf());
    EXPECT_FALSE(scene.board->nextButton->GetObject().ActiveSelf());
    EXPECT_EQ(scene.board->nextButton->ListenerCount(), 0);
    // The start button belongs to the flow controller, which this scene lacks.
    EXPECT_EQ(scene.t.log.Count(kNoUiManagerLine), 1);
    // Only the holder is switched off; the tiles inside keep their own active state.
    EXPECT_TRUE(scene.Bot(0).tile->ActiveSelf());
}

TEST(LeaderBoardClimb, TheSpaceKeyStartsTheNextClimbFromWhereTheLastOneLeftTheBoard) {
    BoardScene scene(1500);
    scene.board->debugKeys = true;
    scene.board->LeaderBoardExecute(true);
    ASSERT_TRUE(scene.FinishClimb());
    const int32_t first = scene.data.playerOrder;
    ui::Click(*scene.board->nextButton);
    scene.t.runner.StepFrame();
    ASSERT_FALSE(scene.holder->ActiveSelf());
    // FinishClimb looks for "Animation Done" in the log. Left in place, the first climb's line
    // would make it return at once, before the second climb had run.
    scene.t.log.Clear();

    scene.t.engine.GetInput().QueueKeyDown(engine::Key::Space);
    scene.t.runner.StepFrame();
    EXPECT_TRUE(scene.holder->ActiveSelf());
    const int32_t second = scene.board->playerOrderTarget;
    // The same 50 to 74 ranks as from 1500, now counted from where the first climb ended.
    EXPECT_GE(first - second, 50);
    EXPECT_LE(first - second, 74);
    ASSERT_TRUE(scene.FinishClimb());
    EXPECT_EQ(scene.data.playerOrder, second);
    EXPECT_EQ(scene.SavedText(), BoardScene::SavedForm(second));
    ExpectTilesAtTheirRanks(scene, second);
}

TEST(LeaderBoardClimb, TheSpaceKeyStartsOneClimbThatLetsBotsComeBackAboveTheTop) {
    BoardScene scene(1500);
    scene.board->debugKeys = true;
    // Frames without a key press show that the board does not open by itself, even with the debug
    // keys on.
    scene.t.runner.StepFrames(3);
    ASSERT_FALSE(scene.holder->ActiveSelf());

    scene.t.engine.GetInput().QueueKeyDown(engine::Key::Space);
    scene.t.runner.StepFrame();
    EXPECT_TRUE(scene.holder->ActiveSelf());
    ASSERT_TRUE(scene.FinishClimb());
    // Leaves time for a second climb to finish, so that the single end line below proves there was
    // only one.
    scene.t.runner.StepSeconds(5.0);

    EXPECT_EQ(scene.t.log.Count("Animation Done"), 1);
    // Going up lets the bots that scroll away below come back above the top.
    EXPECT_GT(scene.t.log.Count("change order up"), 0);
    ExpectTilesAtTheirRanks(scene, scene.data.playerOrder);
}

TEST(LeaderBoardSteps, TileReturnBackShiftsEveryRankAndSettlesThreeRanksAboveTheTile) {
    BoardScene scene(1500);
    // No climb is started here, so the player's tile is given its rank by hand.
    scene.board->playerTile.orderValue = 1500;

    // Tile 0 (#1499) goes round the board to #1488; the target is not three above it.
    scene.board->playerOrderTarget = 1400;
    scene.board->TileReturnBack(0);
    EXPECT_EQ(scene.board->playerTile.order->GetText(), "#1499");
    EXPECT_EQ(scene.Bot(0).orderValue, 1488);
    EXPECT_EQ(scene.Bot(0).name->GetText(), NameOf(1488));
    EXPECT_EQ(scene.Bot(1).order->GetText(), "#1499");
    EXPECT_EQ(scene.Bot(1).name->GetText(), NameOf(1499));
    EXPECT_EQ(scene.SavedText(), "");
    EXPECT_FALSE(scene.Done());

    // Tile 2 (#1497) goes to #1486, and 1489 is three above it.
    scene.board->playerOrderTarget = 1489;
    scene.board->TileReturnBack(2);
    EXPECT_EQ(scene.Bot(2).orderValue, 1486);
    // 1486 + 3 = 1489, so the player jumps from its shifted rank straight to the target, which is
    // also saved.
    EXPECT_EQ(scene.data.playerOrder, 1489);
    EXPECT_EQ(scene.SavedText(), BoardScene::SavedForm(1489));
    EXPECT_EQ(scene.board->playerTile.order->GetText(), "#1489");
    EXPECT_FLOAT_EQ(scene.animator->GetFloat("Speed"), 0.0f);
    EXPECT_TRUE(scene.Done());
    EXPECT_EQ(scene.animator->CurrentStateName(0), "Default");
    EXPECT_FALSE(scene.board->complete);
    scene.t.runner.StepSeconds(1.0);
    // The settled tile ends at 0.8 of its size, not back at 1 as after a full climb.
    EXPECT_NEAR(ScaleOf(scene.board->playerTile), 0.8f, 1e-5f);
}

// The opposite direction to TileReturnBack: the player's number goes up by one on the first call,
// and recycled tiles return with larger numbers.
TEST(LeaderBoardSteps, TireReturnBackSecondHidesTheTileThatReachesTheTargetAndFreezesTheClip) {
    BoardScene scene(1500);
    scene.board->playerTile.orderValue = 1500;

    // Tile 1 (#1500) comes back as #1510, the target itself: it hides, and nothing settles.
    scene.board->playerOrderTarget = 1510;
    scene.board->TireReturnBackSecond(1);
    EXPECT_EQ(scene.board->playerTile.order->GetText(), "#1501");
    EXPECT_EQ(scene.Bot(1).order->GetText(), "#1510");
    EXPECT_EQ(scene.Bot(1).name->GetText(), NameOf(1510));
    EXPECT_FALSE(scene.Bot(1).tile->ActiveSelf());
    EXPECT_FALSE(scene.board->complete);

    // Tile 3 (#1501) comes back as #1511, three below the target: the player settles there.
    scene.board->playerOrderTarget = 1514;
    scene.board->TireReturnBackSecond(3);
    EXPECT_TRUE(scene.Bot(3).tile->ActiveSelf());
    EXPECT_TRUE(scene.board->complete);
    EXPECT_EQ(scene.SavedText(), BoardScene::SavedForm(1514));
    EXPECT_EQ(scene.board->playerTile.order->GetText(), "#1514");
    EXPECT_EQ(scene.animator->CurrentStateName(0), "LeaderBoardAnimation");
    scene.t.runner.StepFrames(5);
    // The clip's position is compared after five more frames, so a clip that was still playing
    // would have moved on.
    EXPECT_FLOAT_EQ(scene.animator->NormalizedTime(0), 20.0f / 39.0f);
    EXPECT_FALSE(scene.Done());
}

TEST(LeaderBoardSteps, StepsDoNothingWhileCompleteOrForATileTheBoardLacks) {
    BoardScene scene(1500);
    scene.board->playerTile.orderValue = 1500;
    // The board has ten bots, at indexes 0 to 9, so 10 and -1 are just outside on either side;
    // each call logs one line.
    scene.board->TileReturnBack(10);
    scene.board->TireReturnBackSecond(-1);
    EXPECT_EQ(scene.t.log.CountStartingWith("[ranking] no bot tile at index "), 2);

    scene.board->complete = true;
    scene.board->TileReturnBack(0);
    scene.board->TireReturnBackSecond(0);
    // Still 1500 after all four calls, so neither a bad index nor a completed board shifts any
    // rank.
    EXPECT_EQ(scene.board->playerTile.orderValue, 1500);
    EXPECT_EQ(scene.Bot(0).orderValue, 1499);
    EXPECT_EQ(scene.SavedText(), "");
}
