#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BotGame.h"

// The records the game keeps of its races (every race recorded to be watched again, every
// ball's career) change nothing of the races: a seeded run of the shipped game, the bot
// playing, logs the same lines with them as without them.
TEST(RaceKeeping, ASeededRunLogsTheSameWithTheRacesRecordedAndTheCareersKept) {
    auto run = [](RaceKeeping keeping) {
        SaveFolder saves;
        BotGame play(saves, BotPolicy::Full, 3, ShippedGameContent(), keeping);
        while (play.bot.RacesPlayed() < 6 && !play.bot.GaveUp()) play.Frame();
        EXPECT_EQ(play.bot.RacesPlayed(), 6);
        return play.game.log.Lines();
    };
    const std::vector<std::string> kept = run({});
    const std::vector<std::string> without = run({.replays = false, .careers = false});
    EXPECT_GT(kept.size(), 100u);
    EXPECT_EQ(kept, without);
}
