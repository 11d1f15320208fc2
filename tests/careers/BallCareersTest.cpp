/*
 * Checks how race results add up per ball, how they are worded for a bet row and how they survive
 * in the preferences between launches. AddRace merges a race into the totals and writes them out
 * at once; a second BallCareers on the same storage stands for the next launch and sees the totals
 * only after Load. Damaged saves are set aside under a second key, and what can be read is kept.
 */
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>

#include "careers/BallCareers.h"
#include "support/TempStorage.h"

namespace {

BallRecord Record(int32_t races, int32_t wins, int32_t topThree, int32_t lavaLosses) {
    BallRecord record;
    record.races = races;
    record.wins = wins;
    record.topThree = topThree;
    record.lavaLosses = lavaLosses;
    return record;
}

void ExpectRecord(const BallRecord& record, int32_t races, int32_t wins, int32_t topThree,
                  int32_t lavaLosses) {
    EXPECT_EQ(record.races, races);
    EXPECT_EQ(record.wins, wins);
    EXPECT_EQ(record.topThree, topThree);
    EXPECT_EQ(record.lavaLosses, lavaLosses);
}

}  // namespace

TEST(BallCareers, RacesAddUpAndAreReadBackByTheNextLaunch) {
    TempStorage saves;
    {
        BallCareers careers(saves.Storage());
        careers.Load();
        // Loading without a save must not create one; the key appears with the first race.
        EXPECT_FALSE(saves.Preferences().HasKey(BallCareers::kSaveKey)) << "nothing to save yet";
        careers.AddRace({{0, Record(1, 1, 1, 0)}, {7, Record(1, 0, 1, 0)}});
        // Ball 0 now has 1 + 1 races, 1 + 0 wins and 0 + 1 lava losses. Ball 3 joins last here but
        // is saved between 0 and 7, since the text is ordered by ball index.
        careers.AddRace(
            {{0, Record(1, 0, 0, 1)}, {7, Record(1, 1, 1, 0)}, {3, Record(1, 0, 1, 0)}});
    }
    BallCareers next(saves.Storage());
    next.Load();
    ExpectRecord(next.Of(0), 2, 1, 1, 1);
    ExpectRecord(next.Of(7), 2, 1, 2, 0);
    ExpectRecord(next.Of(3), 1, 0, 1, 0);
    ExpectRecord(next.Of(5), 0, 0, 0, 0);
    // Stuck kicks are the race report's business; a career does not keep them.
    EXPECT_EQ(
        saves.Preferences().GetString(BallCareers::kSaveKey),
        "{\"balls\":[{\"ballIndex\":0,\"races\":2,\"wins\":1,\"topThree\":1,\"lavaLosses\":1},"
        "{\"ballIndex\":3,\"races\":1,\"wins\":0,\"topThree\":1,\"lavaLosses\":0},"
        "{\"ballIndex\":7,\"races\":2,\"wins\":1,\"topThree\":2,\"lavaLosses\":0}]}");
    // Neither the load without a save nor the one of a sound save may log a warning.
    EXPECT_TRUE(saves.Capture().Lines().empty());
}

TEST(BallCareers, TheBetRowLineSaysHowManyOfItsRacesTheBallWon) {
    TempStorage saves;
    BallCareers careers(saves.Storage());
    careers.AddRace({{1, Record(1, 1, 1, 0)}, {2, Record(40, 12, 20, 3)}, {3, Record(3, 0, 1, 0)}});
    // Ball 0 is not in the race above, so it has no record and gets its own wording instead of "0
    // wins in 0".
    EXPECT_EQ(careers.Line(0), "No races yet");
    EXPECT_EQ(careers.Line(1), "1 win in 1");
    EXPECT_EQ(careers.Line(2), "12 wins in 40");
    EXPECT_EQ(careers.Line(3), "0 wins in 3");
}

TEST(BallCareers, ACountAtTheTopOfItsRangeStaysThere) {
    TempStorage saves;
    BallCareers careers(saves.Storage());
    const int32_t most = std::numeric_limits<int32_t>::max();
    careers.AddRace({{0, Record(most, most, most, most)}});
    // One more on top of the largest int32_t would overflow, so the sum has to stop at the limit
    // in all four counts.
    careers.AddRace({{0, Record(1, 1, 1, 1)}});
    ExpectRecord(careers.Of(0), most, most, most, most);
}

TEST(BallCareers, ASaveThatDoesNotReadIsKeptAsideAndTheNextRaceWritesAfresh) {
    TempStorage saves;
    // The text breaks off inside the first ball, so nothing can be recovered from it and the
    // totals start empty.
    saves.Preferences().SetString(BallCareers::kSaveKey, "{\"balls\":[{\"ballIndex\":0,");
    BallCareers careers(saves.Storage());
    careers.Load();
    ExpectRecord(careers.Of(0), 0, 0, 0, 0);
    ASSERT_EQ(saves.Capture().Lines().size(), 1u);
    EXPECT_TRUE(saves.Capture().Lines()[0].starts_with("[storage] BallCareers does not read back"))
        << saves.Capture().Lines()[0];
    EXPECT_EQ(saves.Preferences().GetString("BallCareers.unreadable"),
              "{\"balls\":[{\"ballIndex\":0,");
    // The damaged text is moved, not copied: the main key is gone until the next race writes it.
    EXPECT_FALSE(saves.Preferences().HasKey(BallCareers::kSaveKey));

    careers.AddRace({{0, Record(1, 1, 1, 0)}});
    BallCareers next(saves.Storage());
    next.Load();
    ExpectRecord(next.Of(0), 1, 1, 1, 0);
}

TEST(BallCareers, AMemberOutOfItsRangeCountsFromZeroAndTheRestIsKept) {
    TempStorage saves;
    // The first entry has one bad member, wins at -3, which becomes 0 while 9, 5 and 1 stay. The
    // second repeats ball 4 with larger counts, so adding or overwriting would show in the result.
    const std::string damaged =
        "{\"balls\":[{\"ballIndex\":4,\"races\":9,\"wins\":-3,\"topThree\":5,\"lavaLosses\":1},"
        "{\"ballIndex\":4,\"races\":100,\"wins\":50,\"topThree\":60,\"lavaLosses\":0}]}";
    saves.Preferences().SetString(BallCareers::kSaveKey, damaged);
    BallCareers careers(saves.Storage());
    careers.Load();
    // A ball listed twice keeps its first record.
    ExpectRecord(careers.Of(4), 9, 0, 5, 1);
    // One line covers the bad member; the repeated ball gets none of its own.
    ASSERT_EQ(saves.Capture().Lines().size(), 1u);
    EXPECT_NE(saves.Capture().Lines()[0].find("member balls[0].wins"), std::string::npos)
        << saves.Capture().Lines()[0];
    // The whole original text is set aside, even though most of it was read.
    EXPECT_EQ(saves.Preferences().GetString("BallCareers.unreadable"), damaged);
    // Written again from what read, so the next launch reads it clean.
    EXPECT_EQ(saves.Preferences().GetString(BallCareers::kSaveKey),
              "{\"balls\":[{\"ballIndex\":4,\"races\":9,\"wins\":0,\"topThree\":5,"
              "\"lavaLosses\":1}]}");
}
