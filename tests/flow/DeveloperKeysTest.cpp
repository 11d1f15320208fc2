/*
 * Plays the shipped game headlessly from a fresh save to check what the developer keys do, and
 * that Space does nothing without them. A KeyGame launches the game, and its helpers press keys,
 * start a race or step frames until a panel shows. The tests without the keys compare snapshots of
 * money, rank and visible panels taken before and after the press. Those with the keys follow the
 * ranking climb, also during a race, and look for the frame rate display.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "flow/TestGame.h"
#include "platform/core/Input.h"
#include "ranking/LeaderBoardSave.h"
#include "services/FpsTracker.h"

namespace {

// Takes the parents into account: an object that is active itself counts as hidden under an
// inactive one.
bool Shown(const engine::SceneObject& object) { return object.ActiveInHierarchy(); }

// What a key must not change when the developer keys are off.
struct GameState {
    int32_t money = 0;
    int32_t earnings = 0;
    int32_t rank = 0;
    std::string storedRank;
    int racesStarted = 0;
    bool startShown = false;
    bool levelEndShown = false;
    bool boardShown = false;

    // A new field has to be filled in here to count; the defaulted comparison then includes it by
    // itself, while PrintTo must be extended by hand.
    static GameState Of(TestGame& game) {
        GameState state;
        state.money = game.Holder().Money();
        state.earnings = game.Holder().TrackEarnings() + game.Holder().GuessEarnings();
        state.rank = game.assets.rank.playerOrder;
        state.storedRank = game.preferences.GetString(LeaderBoardSave::kKey, "");
        // A race start leaves one log line with this beginning, so counting them gives the number
        // of races since launch.
        state.racesStarted = game.log.CountStartingWith("TrackIndexes: ");
        state.startShown = Shown(game.Panels().startButton->GetObject());
        state.levelEndShown = Shown(game.Panels().levelEndPanel->GetObject());
        state.boardShown = Shown(*game.Board().holders.front());
        return state;
    }
    friend bool operator==(const GameState&, const GameState&) = default;
};

// GoogleTest finds this by argument type, so it must stay in the namespace of GameState. It makes
// a failed comparison show readable values.
void PrintTo(const GameState& s, std::ostream* out) {
    *out << "money " << s.money << ", earnings " << s.earnings << ", rank " << s.rank << ", stored "
         << s.storedRank << ", races " << s.racesStarted << ", start " << s.startShown
         << ", level end " << s.levelEndShown << ", board " << s.boardShown;
}

// The shipped game from a fresh save, with or without the developer keys.
struct KeyGame {
    explicit KeyGame(bool debugKeys)
        : game(saves, ShippedGameContent(), DeveloperTools{.debugKeys = debugKeys}) {
        // A fixed seed, set before the launch, makes the random choices repeat from run to run.
        game.engine.GetRandom().Seed(1);
        game.Launch();
        game.Settle();
    }

    void PressSpace() {
        // A queued key has no effect until a frame reads the input, hence the step that follows.
        game.engine.GetInput().QueueKeyDown(engine::Key::Space);
        game.runner.StepFrame();
    }
    void StartRace() {
        game.Click(*game.Panels().startButton);
        // Five seconds in, the race is under way and its track earnings are already credited.
        game.runner.StepSeconds(5.0);
    }
    // Gives false if the panel has not appeared after 240 seconds of game time, so callers have to
    // check the result.
    bool StepUntilLevelEnd() {
        return game.runner.StepUntil(
            [&] { return Shown(game.Panels().levelEndPanel->GetObject()); }, 240.0);
    }
    // The next button appears when the climb is over, so it serves as the sign of the end.
    bool StepUntilClimbDone() {
        return game.runner.StepUntil([&] { return Shown(game.Board().nextButton->GetObject()); },
                                     10.0);
    }

    // Declared before the game, which is built on this folder and must be destroyed before it.
    SaveFolder saves;
    TestGame game;
};

struct Moment {
    const char* name;
    std::function<void(KeyGame&)> reach;
};

void PrintTo(const Moment& m, std::ostream* out) { *out << m.name; }

class SpaceWithoutDeveloperKeys : public ::testing::TestWithParam<Moment> {};

TEST_P(SpaceWithoutDeveloperKeys, ChangesNothing) {
    KeyGame play(false);
    GetParam().reach(play);
    const GameState before = GameState::Of(play.game);

    play.PressSpace();
    // Leaves time for an effect that would come later than the key press. During a race the
    // snapshot still has to match, as the earnings stay put until the finish.
    play.game.runner.StepSeconds(5.0);

    EXPECT_EQ(GameState::Of(play.game), before);
}

INSTANTIATE_TEST_SUITE_P(Moments, SpaceWithoutDeveloperKeys,
                         ::testing::Values(Moment{"the start screen", [](KeyGame&) {}},
                                           Moment{"a race",
                                                  [](KeyGame& play) { play.StartRace(); }},
                                           Moment{"the level-end panel", [](KeyGame& play) {
                                                      play.StartRace();
                                                      // ASSERT_TRUE leaves the function it stands in by a
                                                      // plain return, so the lambda has to return void.
                                                      ASSERT_TRUE(play.StepUntilLevelEnd());
                                                  }}));

TEST(SpaceWithDeveloperKeys, ClimbsTheRankingAtOnceAndNextBringsBackTheStartButton) {
    KeyGame play(true);
    TestGame& game = play.game;
    const int32_t money = game.Holder().Money();

    play.PressSpace();
    EXPECT_TRUE(Shown(*game.Board().holders.front()));
    ASSERT_TRUE(play.StepUntilClimbDone());
    // From 1500 a climb goes 50 to 74 ranks up, and the new rank is saved.
    EXPECT_GE(game.assets.rank.playerOrder, 1426);
    EXPECT_LE(game.assets.rank.playerOrder, 1450);
    EXPECT_EQ(game.preferences.GetString(LeaderBoardSave::kKey, ""),
              "{\"playerOrder\":" + std::to_string(game.assets.rank.playerOrder) + "}");
    // The climb alone pays nothing.
    EXPECT_EQ(game.Holder().Money(), money);

    game.Click(*game.Board().nextButton);
    EXPECT_FALSE(Shown(*game.Board().holders.front()));
    EXPECT_TRUE(Shown(game.Panels().startButton->GetObject()));
}

// The climb's next button brings back the start button while the race still runs: a click on
// it starts no second race, and the race ends once, paying once.
TEST(SpaceWithDeveloperKeys, MidRaceTheStartButtonItBringsBackStartsNoSecondRace) {
    KeyGame play(true);
    TestGame& game = play.game;
    play.StartRace();
    const int32_t trackEarnings = game.Holder().TrackEarnings();
    // Without earnings above 0, the later comparisons would also hold for a race that paid
    // nothing.
    ASSERT_GT(trackEarnings, 0);

    play.PressSpace();
    ASSERT_TRUE(play.StepUntilClimbDone());
    game.Click(*game.Board().nextButton);
    game.Settle();
    // The button must really be visible; otherwise the click below would prove nothing about a
    // second race.
    ASSERT_TRUE(Shown(game.Panels().startButton->GetObject()));
    game.Click(*game.Panels().startButton);
    EXPECT_EQ(game.log.CountStartingWith("TrackIndexes: "), 1);
    EXPECT_EQ(game.Holder().TrackEarnings(), trackEarnings);

    ASSERT_TRUE(play.StepUntilLevelEnd());
    // A further minute gives a second race or a repeated finish the time to show up in the counts.
    game.runner.StepSeconds(60.0);
    EXPECT_EQ(game.sdk.Lines().size(), 2u) << "one start and one finish";
    EXPECT_EQ(game.Holder().TrackEarnings(), trackEarnings);
}

TEST(DeveloperKeys, AloneShowTheFrameRate) {
    for (bool debugKeys : {false, true}) {
        SCOPED_TRACE(debugKeys);
        KeyGame play(debugKeys);
        const auto trackers = play.game.engine.FindObjectsOfType<FpsTracker>();
        ASSERT_EQ(trackers.size(), debugKeys ? 1u : 0u);
        // Without the keys there is no tracker, and front() on the empty list would be undefined.
        if (!debugKeys) continue;
        play.game.runner.StepSeconds(1.5);
        EXPECT_TRUE(Shown(trackers.front()->trackerText->GetObject()));
        EXPECT_FALSE(trackers.front()->trackerText->GetText().empty());
    }
}

}  // namespace
