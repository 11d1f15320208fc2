#include <gtest/gtest.h>

#include "BotGame.h"
#include "app/RaceReport.h"
#include "careers/BallCareers.h"
#include "race/Ball.h"
#include "race/Lava.h"
#include "race/RaceEvents.h"

namespace {

// Which race runs, counted from 1, and since when its balls roll.
class Releases final : public RaceEvents::Listener {
public:
    explicit Releases(engine::Engine& engine) : engine_(engine), events_(RaceEvents::Of(engine)) {
        events_.AddListener(*this);
    }
    ~Releases() override { events_.RemoveListener(*this); }
    void BallsReleased(const BallDataList& balls) override {
        ++race;
        releaseTick = engine_.Time().Ticks();
        racing = balls;
    }
    void RaceEnded() override { racing.clear(); }

    int race = 0;
    int64_t releaseTick = 0;
    BallDataList racing;

private:
    engine::Engine& engine_;
    RaceEvents& events_;
};

}  // namespace

// A seeded run of a hundred races, the bot buying balls and tracks as it goes, and in every
// tenth race a ball pushed into lava soon after the release: the careers the game keeps for the
// balls, read back from the saves, are the race report of the same run.
TEST(CareerReport, AHundredRacesOfCareersAddUpToTheRaceReport) {
    SaveFolder saves;
    BotGame play(saves, BotPolicy::Full, 11);
    TestGame& game = play.game;
    const RaceReport report(game.engine);
    engine::SceneObject& lavaObject = game.engine.CreateObject("TestLava");
    Lava& lava = lavaObject.AddComponent<Lava>();
    game.engine.KeepAcrossLoads(lavaObject);

    const Releases releases(game.engine);
    int pushedInRace = 0;
    while (play.bot.RacesPlayed() < 100 && !play.bot.GaveUp()) {
        play.Frame();
        const bool due =
            releases.race % 10 == 0 && releases.race != pushedInRace &&
            game.engine.Time().Ticks() > releases.releaseTick + engine::kTicksPerSecond;
        if (!due || releases.racing.empty()) continue;
        if (Ball* ball = releases.racing.back()->ball.Get()) lava.BallCollided(ball->GetObject());
        pushedInRace = releases.race;
    }
    ASSERT_EQ(play.bot.RacesPlayed(), 100);
    ASSERT_EQ(report.Tally().races, 100);

    BallCareers stored(game.storage);
    stored.Load();
    int32_t lavaLosses = 0;
    ASSERT_GE(report.Tally().balls.size(), 3u) << "the bot bought no ball";
    for (const auto& [index, line] : report.Tally().balls) {
        SCOPED_TRACE("ball " + std::to_string(index));
        const BallRecord career = stored.Of(index);
        EXPECT_EQ(career.races, line.Races());
        EXPECT_EQ(career.wins, line.wins);
        EXPECT_EQ(career.topThree, line.topThree);
        EXPECT_EQ(career.lavaLosses, line.lavaLosses);
        lavaLosses += career.lavaLosses;
    }
    EXPECT_EQ(lavaLosses, 10);
}
