/*
 * Plays one round of the shipped game, from the start button through the race, the claim and the
 * rank climb to the next button, and checks which sounds start and in which frame. The fixture
 * stamps newly recorded sounds with the current frame, so it has to listen in every frame whose
 * sounds are to be dated correctly. A race listener notes the frames of the finishes, against
 * which the finish sounds are compared.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "flow/TestGame.h"
#include "race/Ball.h"
#include "race/BallBench.h"
#include "race/RaceEvents.h"
#include "race/TrackManager.h"

namespace {

// Each sound the game starts, with the frame it started in.
struct Started {
    std::string clip;
    int64_t frame;
};

// The frame of each finish, as the race tells it.
class FinishFrames final : public RaceEvents::Listener {
public:
    explicit FinishFrames(engine::Engine& engine)
        : engine_(engine), events_(RaceEvents::Of(engine)) {
        events_.AddListener(*this);
    }
    // The test holds this object as a local, which is destroyed before the fixture's game, so the
    // engine still exists when the listener is removed.
    ~FinishFrames() override { events_.RemoveListener(*this); }
    void BallFinished(int) override { frames.push_back(engine_.Time().FrameCount()); }

    std::vector<int64_t> frames;

private:
    engine::Engine& engine_;
    RaceEvents& events_;
};

// The shipped game, its sound recorded frame by frame.
struct ShippedRound : ::testing::Test {
    ShippedRound() { game.Launch(); }

    // Plays frames until `done`, noting every sound that starts.
    bool PlayUntil(const std::function<bool()>& done, double seconds) {
        return game.runner.StepUntil(
            [&] {
                // Listening comes before the check so that the sounds of the frame that ends the
                // wait are noted too, under that frame's number.
                Listen();
                return done();
            },
            seconds);
    }
    void Click(const ui::Button& button) {
        game.Click(button);
        Listen();
    }
    void Listen() {
        const auto plays = game.audio.Plays();
        // heard_ counts the plays already noted: with 7 plays and heard_ at 5, entries 5 and 6 are
        // the new ones.
        for (size_t i = heard_; i < plays.size(); ++i)
            started.push_back({plays[i].clip, game.engine.Time().FrameCount()});
        heard_ = plays.size();
    }
    // Comparing the result with a one-element list checks both the frame and that the clip started
    // exactly once.
    [[nodiscard]] std::vector<int64_t> FramesOf(const std::string& clip) const {
        std::vector<int64_t> frames;
        for (const Started& s : started)
            if (s.clip == clip) frames.push_back(s.frame);
        return frames;
    }

    // Must stay above the game, which is built with it and destroyed before it.
    SaveFolder saves;
    TestGame game{saves, ShippedGameContent()};
    std::vector<Started> started;

private:
    size_t heard_ = 0;
};

}  // namespace

TEST_F(ShippedRound, EveryMomentOfARoundSoundsWhenItHappens) {
    FinishFrames finishes(game.engine);
    Listen();
    EXPECT_EQ(FramesOf("Music").size(), 1u) << "the level's music from its first frame";
    game.Settle();

    Click(*game.Panels().startButton);
    const int64_t start = game.engine.Time().FrameCount();
    EXPECT_EQ(FramesOf("Click"), std::vector<int64_t>{start});
    BallBench& bench = *TrackManager::Instance->ballBench;
    ASSERT_TRUE(PlayUntil([&] { return !bench.blocker->ActiveSelf(); }, 5.0));
    EXPECT_EQ(game.engine.Time().FrameCount(), start + 180);
    EXPECT_EQ(FramesOf("Countdown"), (std::vector<int64_t>{start, start + 60, start + 120}));
    EXPECT_EQ(FramesOf("Release"), std::vector<int64_t>{start + 180});

    LevelEndPanel& panel = *game.Panels().levelEndPanel;
    ASSERT_TRUE(PlayUntil([&] { return panel.GetObject().ActiveSelf(); }, 120.0));
    const std::vector<int64_t> impacts = FramesOf("Impact");
    EXPECT_GT(impacts.size(), 5u);
    EXPECT_GE(impacts.front(), start + 120) << "no hit of a ball not drawn yet";
    ASSERT_FALSE(finishes.frames.empty());
    EXPECT_EQ(FramesOf("Winner"), std::vector<int64_t>{finishes.frames.front()});
    // The first finisher has the Winner sound instead: five finishers make one Winner and four
    // Finish.
    EXPECT_EQ(FramesOf("Finish").size(), finishes.frames.size() - 1);
    for (const auto& voice : game.engine.FindObjectsOfType<audio::AudioSource>()) {
        if (voice->GetObject().Name() == "Rolling") {
            EXPECT_FALSE(voice->IsPlaying());
        }
    }

    // The claim pays in coins, not a click; the climb ticks once for every rank it passes.
    game.Settle();
    // Read before the claim, because the climb lowers the number: going from 1500 to 1490 must
    // tick 10 times.
    const int32_t rankBefore = game.assets.rank.playerOrder;
    const size_t clicks = FramesOf("Click").size();
    Click(*panel.claimButton);
    EXPECT_EQ(FramesOf("Coins"), std::vector<int64_t>{game.engine.Time().FrameCount()});
    EXPECT_EQ(FramesOf("Click").size(), clicks);
    LeaderBoard& board = game.Board();
    ASSERT_TRUE(PlayUntil([&] { return board.nextButton->GetObject().ActiveSelf(); }, 10.0));
    EXPECT_EQ(static_cast<int32_t>(FramesOf("RankTick").size()),
              rankBefore - game.assets.rank.playerOrder);

    Click(*board.nextButton);
    EXPECT_EQ(FramesOf("Click").size(), clicks + 1);
    // The named effects of the level belong to moments no round reaches.
    for (const Started& s : started)
        EXPECT_TRUE(s.clip != "Win" && s.clip != "Lose" && s.clip != "Clicked") << s.clip;
}
