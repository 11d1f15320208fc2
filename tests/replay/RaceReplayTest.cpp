#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "betting/BetManager.h"
#include "flow/TestGame.h"
#include "platform/core/Behaviour.h"
#include "race/RaceEvents.h"
#include "replay/RacePlayback.h"
#include "replay/RaceRecordings.h"
#include "replay/ReplayScreen.h"
#include "standings/BallLeaderBoard.h"

namespace {

// What one standings row shows the player.
struct RowView {
    bool shown = false;
    std::string name;
    std::string win;
    bool marked = false;
    // The ball's picture beside its name: the same picture, by address, as the race showed.
    const engine::Picture* picture = nullptr;
    bool operator==(const RowView&) const = default;
};
using StandingsView = std::vector<RowView>;

StandingsView ViewOf(engine::Engine& engine) {
    StandingsView view;
    for (const LeaderBoardPart& part : BallLeaderBoard::Instance(engine)->leaderBoardParts) {
        RowView row;
        row.shown = part.RowObject().ActiveSelf();
        if (row.shown) {
            row.name = part.nameText->GetText();
            row.win = part.winText->GetText();
            row.marked = part.followMark->ActiveSelf();
            row.picture = part.swatch ? part.swatch->GetPicture().get() : nullptr;
        }
        view.push_back(row);
    }
    return view;
}

void AddIfNew(std::vector<StandingsView>& views, StandingsView view) {
    if (views.empty() || views.back() != view) views.push_back(std::move(view));
}

// The live race as the player saw it: the standings after each physics step from the release
// to the end (the first before any step), and the finishers in their order.
class LiveRace final : public engine::Behaviour, private RaceEvents::Listener {
public:
    ~LiveRace() override { events_->RemoveListener(*this); }
    std::vector<StandingsView> steps;
    std::vector<int> finishers;

protected:
    void OnCreate() override {
        events_ = &RaceEvents::Of(GetEngine());
        events_->AddListener(*this);
    }
    void OnPhysicsStep() override {
        if (watching_) steps.push_back(ViewOf(GetEngine()));
    }

private:
    void BallsReleased(const BallDataList&) override { watching_ = true; }
    void BallFinished(int ballIndex) override { finishers.push_back(ballIndex); }
    void RaceEnded() override {
        steps.push_back(ViewOf(GetEngine()));
        watching_ = false;
    }

    RaceEvents* events_ = nullptr;
    bool watching_ = false;
};

// The shipped game with all its eight balls, past its first start, so the bets show.
class RaceReplay : public ::testing::Test {
protected:
    void SetUp() override {
        game.preferences.SetInt("BallCount", 8);
        game.preferences.SetInt(UIManager::kFirstStartKey, 1);
        game.Launch();
        live = &game.engine.CreateObject("LiveRace").AddComponent<LiveRace>();
        game.engine.KeepAcrossLoads(live->GetObject());
        game.Settle();
    }

    ReplayScreen& Screen() { return *game.engine.FindFirstObjectOfType<ReplayScreen>(); }
    RacePlayback& Playback() { return *Screen().playback; }
    bool ReplayOffered() { return Screen().replayButton->GetObject().ActiveInHierarchy(); }

    // From a stake on the third ball through the race, the claim and the climb to the next
    // start.
    void PlayARace() {
        BetManager& bets = *BetManager::Instance;
        game.Click(*bets.panelOpenButton);
        game.Click(*bets.BetParts()[2]->betButton20);
        game.Click(*bets.panelCloseButton);
        game.Click(*game.Panels().startButton);
        ASSERT_TRUE(game.runner.StepUntil(
            [&] { return game.Panels().levelEndPanel->GetObject().ActiveSelf(); }, 300.0));
        game.Settle();
        game.Click(*game.Panels().levelEndPanel->claimButton);
        ASSERT_TRUE(game.runner.StepUntil(
            [&] { return game.Board().nextButton->GetObject().ActiveSelf(); }, 10.0));
        game.Click(*game.Board().nextButton);
        game.Settle();
    }

    SaveFolder saves;
    TestGame game{saves, ShippedGameContent()};
    LiveRace* live = nullptr;
};

}  // namespace

TEST_F(RaceReplay, ARaceWatchedAgainFinishesInTheSameOrderWithTheSameStandings) {
    EXPECT_FALSE(ReplayOffered()) << "no race has run yet";
    PlayARace();
    ASSERT_GE(live->finishers.size(), 3u);
    std::vector<StandingsView> liveViews;
    for (const StandingsView& view : live->steps) AddIfNew(liveViews, view);
    ASSERT_GT(liveViews.size(), 10u);
    ASSERT_TRUE(ReplayOffered());
    // Not over the open bets.
    game.Click(*BetManager::Instance->panelOpenButton);
    EXPECT_FALSE(ReplayOffered());
    game.Click(*BetManager::Instance->panelCloseButton);
    ASSERT_TRUE(ReplayOffered());

    const int64_t money = game.Holder().Money();
    const auto saved = game.preferences.Entries();
    const size_t lines = game.log.Lines().size();
    game.Click(*Screen().replayButton);
    ASSERT_TRUE(Playback().Playing());
    EXPECT_FALSE(game.Panels().startButton->GetObject().ActiveSelf());
    EXPECT_FALSE(game.Panels().betManager->GetObject().ActiveSelf());
    EXPECT_FALSE(game.Panels().incrementalPanel->ActiveSelf());
    EXPECT_TRUE(Screen().overlay->ActiveSelf());
    EXPECT_EQ(Screen().titleText->GetText(), "Replay of race 1");

    // Every frame of the replay shows the standings of the step of the race it is at.
    std::vector<StandingsView> replayed;
    bool slowed = false;
    std::vector<int> finishers;
    int wrongFrames = 0;
    while (Playback().Playing() && game.engine.Time().Seconds() < 1000.0) {
        const StandingsView view = ViewOf(game.engine);
        // At the end the replay shows the race's last step exactly.
        const RaceRecording& shown = *Playback().Recording();
        const float seconds = Playback().Seconds();
        const bool atTheEnd =
            seconds >= static_cast<float>(shown.LastStep()) * RaceRecording::kStepSeconds;
        const auto step =
            atTheEnd ? static_cast<size_t>(shown.LastStep())
                     : static_cast<size_t>(std::max(0.0f, seconds) / RaceRecording::kStepSeconds);
        ASSERT_LT(step, live->steps.size());
        if (view != live->steps[step] && ++wrongFrames < 5)
            ADD_FAILURE() << "the standings differ at step " << step;
        for (const RowView& row : view)
            if (row.shown && (!row.picture || row.picture->name != "preview " + row.name) &&
                ++wrongFrames < 5)
                ADD_FAILURE() << "the row of " << row.name << " pictures another ball";
        AddIfNew(replayed, view);
        slowed |= Screen().slowMotionText->GetObject().ActiveSelf();
        const RaceRecording& recording = *Playback().Recording();
        for (size_t i = finishers.size(); i < Playback().Finishers().size(); ++i)
            finishers.push_back(
                recording.Balls()[static_cast<size_t>(Playback().Finishers()[i])].ballIndex);
        game.runner.StepFrame();
    }
    ASSERT_FALSE(Playback().Playing());
    EXPECT_EQ(finishers, live->finishers);
    EXPECT_EQ(wrongFrames, 0);
    EXPECT_EQ(replayed, liveViews);
    EXPECT_TRUE(slowed) << "no photo finish in slow motion";

    // Back where it began: the start screen with its bets and upgrades, the rows hidden, and
    // nothing of the game changed.
    EXPECT_TRUE(game.Panels().startButton->GetObject().ActiveSelf());
    EXPECT_TRUE(game.Panels().betManager->GetObject().ActiveSelf());
    EXPECT_TRUE(game.Panels().incrementalPanel->ActiveSelf());
    EXPECT_FALSE(Screen().overlay->ActiveSelf());
    for (const RowView& row : ViewOf(game.engine)) EXPECT_FALSE(row.shown);
    EXPECT_TRUE(ReplayOffered());
    EXPECT_EQ(game.Holder().Money(), money);
    EXPECT_EQ(game.preferences.Entries(), saved);
    EXPECT_EQ(game.log.Lines().size(), lines);
}

// Two games from the same saves and seed: one watches the first race again before it starts
// the second, the other waits as long. The replay draws nothing from the game's random
// generator and writes nothing: both play the same second race, log for log, and end with the
// same saves.
TEST(RaceReplayWatchOnly, WatchingAReplayChangesNothingOfTheGame) {
    struct Run {
        std::vector<std::string> log;
        std::vector<std::pair<std::string, std::string>> saves;
        int64_t money = 0;
    };
    int replayFrames = 0;
    auto play = [&replayFrames](bool watch) {
        SaveFolder saves;
        TestGame game(saves, ShippedGameContent());
        game.engine.GetRandom().Seed(5);
        game.preferences.SetInt("BallCount", 8);
        game.preferences.SetInt(UIManager::kFirstStartKey, 1);
        game.Launch();
        auto race = [&] {
            game.Settle();
            game.Click(*game.Panels().startButton);
            EXPECT_TRUE(game.runner.StepUntil(
                [&] { return game.Panels().levelEndPanel->GetObject().ActiveSelf(); }, 300.0));
            game.Settle();
            game.Click(*game.Panels().levelEndPanel->claimButton);
            EXPECT_TRUE(game.runner.StepUntil(
                [&] { return game.Board().nextButton->GetObject().ActiveSelf(); }, 10.0));
            game.Click(*game.Board().nextButton);
        };
        race();
        game.Settle();
        ReplayScreen& screen = *game.engine.FindFirstObjectOfType<ReplayScreen>();
        if (watch) {
            game.Click(*screen.replayButton);
            replayFrames = 1;
            EXPECT_TRUE(screen.Playing());
            while (screen.Playing()) {
                game.runner.StepFrame();
                ++replayFrames;
            }
        } else {
            game.runner.StepFrames(replayFrames);
        }
        race();
        return Run{game.log.Lines(), game.preferences.Entries(), game.Holder().Money()};
    };
    const Run watched = play(true);
    ASSERT_GT(replayFrames, 60 * 20);
    const Run waited = play(false);
    EXPECT_EQ(watched.log, waited.log);
    EXPECT_EQ(watched.saves, waited.saves);
    EXPECT_EQ(watched.money, waited.money);
}

namespace {

RaceRecording RecordingOf(const std::string& level) {
    RaceRecording race(level, {1}, 1.0f, {{0, "Ruby", glm::vec4(1.0f), 0.0f}}, 4);
    race.AddSample(0, {}, {{0, -1, -1, -1}, 1u}, std::vector<RaceRecording::BallPose>(1));
    race.AddMoment({0, RaceRecording::MomentKind::Release, -1, 0.0f});
    race.AddMoment({0, RaceRecording::MomentKind::End, -1, 0.0f});
    return race;
}

}  // namespace

// The newest race kept, as the next launch finds it in the data folder.
TEST(RaceReplayOffer, OnlyAWholeRecordingOfThisLevelIsOffered) {
    struct Case {
        const char* what;
        std::string bytes;
        bool offered;
        const char* says;
    };
    const std::string whole = RecordingOf("Level1").Bytes();
    const std::vector<Case> cases = {
        {"a recording of this level", whole, true, nullptr},
        {"a recording of another level", RecordingOf("Level2").Bytes(), false, nullptr},
        {"a recording cut short", whole.substr(0, whole.size() - 3), false, "damaged: it holds"},
        {"another file", "not a recording", false, "not a race recording"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveFolder saves;
        TestGame game(saves);
        game.preferences.SetInt(UIManager::kFirstStartKey, 1);
        game.preferences.SetInt(RaceRecordings::kCountKey, 41);
        // Race 41 of those kept is in the first file.
        ASSERT_TRUE(game.folder.WriteAllText(RaceRecordings::FileName(0), c.bytes));
        game.Launch();
        game.Settle();
        ReplayScreen& screen = *game.engine.FindFirstObjectOfType<ReplayScreen>();
        EXPECT_EQ(screen.replayButton->GetObject().ActiveInHierarchy(), c.offered);
        std::vector<std::string> problems;
        for (const std::string& line : game.log.Lines())
            if (line.starts_with("[")) problems.push_back(line);
        if (!c.says) {
            EXPECT_TRUE(problems.empty()) << problems.front();
            continue;
        }
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find("race-00.replay does not read back (" + std::string(c.says)),
                  std::string::npos)
            << problems[0];
        EXPECT_TRUE(game.folder.Exists("race-00.replay.unreadable"));
        EXPECT_FALSE(game.folder.Exists("race-00.replay"));
    }
}
