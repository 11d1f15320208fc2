/*
 * Covers what is made of a finished race tally: the chi-square test of the wins, the JSON report
 * and its merging, the chart, and the publishing of all of them. TallyOf builds the tallies by
 * hand from a few balls, so the expected figures can be worked out on paper. Reports are checked
 * by a round trip, written and read back, and files are merged from a temporary folder. The PNG
 * charts are decoded again and judged by counting pixels of the two bar colours.
 */
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "SaveFolder.h"
#include "app/ReportChart.h"
#include "app/ReportJson.h"
#include "app/ReportOutputs.h"
#include "app/WinFairness.h"
#include "platform/storage/WholeFile.h"

namespace {

namespace fs = std::filesystem;

// `racesByField` maps a field size to the number of races run in it: {{2, 60}, {3, 30}} is 60
// races of two balls and 30 of three, a fair share of 60/2 + 30/3 = 40 wins.
struct BallCase {
    std::string name;
    std::map<int, int64_t> racesByField;
    int64_t wins = 0;
};

// A tally of the balls given, indexed from 0, with a player of `seed`.
RaceTally TallyOf(const std::vector<BallCase>& balls, int64_t races, uint64_t seed = 1) {
    RaceTally tally;
    for (size_t i = 0; i < balls.size(); ++i) {
        RaceTally::Ball& ball = tally.balls[static_cast<int>(i)];
        ball.name = balls[i].name;
        ball.racesByField = balls[i].racesByField;
        ball.wins = balls[i].wins;
        // A win is also a top-three place, so the two counts must not contradict each other.
        ball.topThree = balls[i].wins;
    }
    tally.races = races;
    // The time grows in step with the races, so tallies of 15 and 7 races add up to the time of
    // one of 22.
    tally.racingTicks = races * 600 * 40;
    // The seed tells players apart when reports are merged; two tallies meant to merge need
    // different ones.
    tally.players.push_back({seed, races, PlayerStanding{1234, 56}});
    return tally;
}

void WriteFile(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }

// `rough` is expected where a ball's fair share is under five wins, too few for the chi-square
// distribution to fit well.
struct FairnessCase {
    const char* what;
    RaceTally tally;
    double chiSquare;
    int degreesOfFreedom;
    double pValue;
    bool rough;
};

}  // namespace

// P-values from the chi-square distribution's tables.
TEST(WinFairness, TestsTheWinsAgainstTheFairSharesWithOneDegreeOfFreedomFewerThanBalls) {
    // Each value is the sum of (wins - share)² / share. For 60 to 40 the shares are 50, giving
    // (100 + 100) / 50 = 4. For four balls with shares of 100 it is (400 + 400) / 100 = 8. With
    // fields of two sizes the shares are 40, 40 and 10, giving (25 + 25 + 0) / 40 = 1.25. In the
    // last case the shares are 3, giving (1 + 1) / 3.
    const std::vector<FairnessCase> cases = {
        {"two balls, 60 to 40 of 100", TallyOf({{"a", {{2, 100}}, 60}, {"b", {{2, 100}}, 40}}, 100),
         4.0, 1, 0.0455, false},
        {"two balls, even", TallyOf({{"a", {{2, 100}}, 50}, {"b", {{2, 100}}, 50}}, 100), 0.0, 1,
         1.0, false},
        {"four balls, just past the 5 % line",
         TallyOf({{"a", {{4, 400}}, 120},
                  {"b", {{4, 400}}, 80},
                  {"c", {{4, 400}}, 100},
                  {"d", {{4, 400}}, 100}},
                 400),
         8.0, 3, 0.0460, false},
        // The third ball joined for the last 30 races: its share is 10, the others' 45 and 35.
        {"fields of two sizes",
         TallyOf(
             {{"a", {{2, 60}, {3, 30}}, 45}, {"b", {{2, 60}, {3, 30}}, 35}, {"c", {{3, 30}}, 10}},
             90),
         (5.0 * 5.0 + 5.0 * 5.0) / 40.0, 2, 0.5353, false},
        {"a fair share below five", TallyOf({{"a", {{2, 6}}, 4}, {"b", {{2, 6}}, 2}}, 6), 2.0 / 3.0,
         1, 0.4142, true},
    };
    for (const FairnessCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<WinFairness> fairness = TestWinFairness(c.tally);
        ASSERT_TRUE(fairness);
        // The statistic is plain arithmetic and must match closely; the p-values above carry four
        // decimals, so they get a wider tolerance.
        EXPECT_NEAR(fairness->chiSquare, c.chiSquare, 1e-9);
        EXPECT_EQ(fairness->degreesOfFreedom, c.degreesOfFreedom);
        EXPECT_NEAR(fairness->pValue, c.pValue, 5e-4);
        EXPECT_EQ(fairness->rough, c.rough);
    }
    // A lone ball wins each race it runs and leaves no degree of freedom, and an empty tally has
    // no balls, so there is no result to return.
    EXPECT_FALSE(TestWinFairness(TallyOf({{"alone", {{1, 10}}, 10}}, 10)));
    EXPECT_FALSE(TestWinFairness(RaceTally{}));
}

// The band depends only on the ball's own races by field, so a tally of one ball is enough. In the
// last case two races of eight give a share of 0.25 and a deviation of about 0.47; the lower edge
// would be near -0.67 and is held at 0.
TEST(WinFairness, TheBandOfAFairCourseIsTheShareGiveOrTakeNearlyTwoStandardDeviations) {
    // 100 races of two: 50 wins, a standard deviation of 5.
    const WinsBand even = FairWinsBand(TallyOf({{"a", {{2, 100}}}}, 100).balls.at(0));
    // The deviation is sqrt(100 * 1/2 * 1/2) = 5, and 1.95996 deviations on either side hold 95 %
    // of a normal distribution: about 40.2 to 59.8 wins.
    EXPECT_NEAR(even.low, 50.0 - 1.95996 * 5.0, 1e-3);
    EXPECT_NEAR(even.high, 50.0 + 1.95996 * 5.0, 1e-3);
    // Races of different fields add their variances: 36 * (1/4)(3/4) + 64 * (1/8)(7/8) = 13.75.
    const WinsBand mixed = FairWinsBand(TallyOf({{"a", {{4, 36}, {8, 64}}}}, 100).balls.at(0));
    // The share is 36/4 + 64/8 = 9 + 8 = 17 wins.
    EXPECT_NEAR(mixed.high - 17.0, 1.95996 * std::sqrt(13.75), 1e-3);
    // Never below no wins at all.
    EXPECT_EQ(FairWinsBand(TallyOf({{"a", {{8, 2}}}}, 2).balls.at(0)).low, 0.0);
}

TEST(ReportJson, ReadsBackEveryCountItWrote) {
    // The seed is the largest 64-bit unsigned value. It would come back changed if it passed
    // through a signed integer or a double on the way.
    RaceTally tally = TallyOf({{"Ruby", {{2, 3}, {8, 997}}, 140}, {"Jade", {{8, 996}}, 120}}, 1000,
                              18446744073709551615u);
    tally.balls.at(1).lavaLosses = 41;
    tally.balls.at(1).stuckKicks = 7;
    // A player without a standing has to come back without one, not with zeros.
    tally.players.push_back({5, 0, std::nullopt});
    const storage::Result<RaceTally> read = ReadReportJson(ReportJson(tally));
    ASSERT_TRUE(read) << read.ErrorMessage();
    // Comparing the two texts covers each field that the JSON holds, without listing them here.
    EXPECT_EQ(ReportJson(*read), ReportJson(tally));
    EXPECT_EQ(read->players.at(0).seed, 18446744073709551615u);
    EXPECT_FALSE(read->players.at(1).standing);
}

TEST(MergeReports, AddsUpEveryCountExactlyWhateverTheOrder) {
    SaveFolder folder;
    // Onyx ran only in the five races of three, so its fair share differs from the others'. The
    // wins, 9 + 4 + 2, make up the 15 races.
    const RaceTally a = TallyOf(
        {{"Ruby", {{2, 10}, {3, 5}}, 9}, {"Jade", {{2, 10}, {3, 5}}, 4}, {"Onyx", {{3, 5}}, 2}}, 15,
        1);
    const RaceTally b =
        TallyOf({{"Ruby", {{3, 7}}, 2}, {"Jade", {{3, 7}}, 3}, {"Onyx", {{3, 7}}, 2}}, 7, 2);
    WriteFile(folder.Root() / "a.json", ReportJson(a));
    WriteFile(folder.Root() / "b.json", ReportJson(b));
    // Not const, unlike `ba`, because its players are swapped further down.
    auto ab = MergeReportFiles({folder.Root() / "a.json", folder.Root() / "b.json"});
    const auto ba = MergeReportFiles({folder.Root() / "b.json", folder.Root() / "a.json"});
    ASSERT_TRUE(ab) << ab.ErrorMessage();
    ASSERT_TRUE(ba) << ba.ErrorMessage();
    EXPECT_EQ(ab->races, 22);
    EXPECT_EQ(ab->racingTicks, a.racingTicks + b.racingTicks);
    const RaceTally::Ball& ruby = ab->balls.at(0);
    EXPECT_EQ(ruby.wins, 11);
    // Field sizes are added separately: the ten races of two stay, and the races of three become 5
    // + 7 = 12.
    EXPECT_EQ(ruby.racesByField, (std::map<int, int64_t>{{2, 10}, {3, 12}}));
    EXPECT_DOUBLE_EQ(ruby.FairWins(), 10.0 / 2.0 + 12.0 / 3.0);
    EXPECT_EQ(ab->players.size(), 2u);
    // The same counts in the other order: the same report, but for the order of the players.
    std::swap(ab->players[0], ab->players[1]);
    EXPECT_EQ(ReportJson(*ab), ReportJson(*ba));
}

struct BadReportCase {
    const char* what;
    std::string text;
    // What the one line must name, after the file.
    std::string named;
};

TEST(MergeReports, AReportThatDoesNotMergeIsOneLineNamingTheFileAndTheFault) {
    SaveFolder folder;
    const std::string good =
        ReportJson(TallyOf({{"Ruby", {{2, 10}}, 6}, {"Jade", {{2, 10}}, 4}}, 10));
    // Changes the first match only, so "wins": 6 hits Ruby, which is balls[0]. A pattern that is
    // not in the report makes replace() throw, so a change in the JSON layout cannot quietly turn
    // a case into a valid report.
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // Each case spoils one thing in a good report, and `named` is the path of the member to be
    // blamed. Eleven wins exceed Ruby's ten races, and giving the second ball the index 0 makes
    // balls[1] the duplicate.
    const std::vector<BadReportCase> cases = {
        {"not JSON", good.substr(0, good.size() / 2), "not JSON"},
        {"another document", R"({"format": "something else", "version": 1})", "format"},
        {"a later version", replaced("\"version\": 1", "\"version\": 2"), "version: 2"},
        {"a count missing", replaced("\"racingTicks\"", "\"racingTime\""), "racingTicks: missing"},
        {"a negative count", replaced("\"wins\": 6", "\"wins\": -6"), "balls[0].wins"},
        {"more wins than races", replaced("\"wins\": 6", "\"wins\": 11"), "balls[0].wins"},
        {"a count that is not whole", replaced("\"wins\": 6", "\"wins\": 6.5"), "balls[0].wins"},
        {"a ball twice", replaced("\"ball\": 1", "\"ball\": 0"), "balls[1]"},
        {"a seed below 0", replaced("\"seed\": 1", "\"seed\": -1"), "players[0].seed"},
    };
    for (const BadReportCase& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = folder.Root() / "bad.json";
        WriteFile(file, c.text);
        const auto merged = MergeReportFiles({file.string()});
        ASSERT_FALSE(merged);
        const std::string& line = merged.ErrorMessage();
        EXPECT_TRUE(line.starts_with(file.string() + ": ")) << line;
        EXPECT_NE(line.find(c.named), std::string::npos) << line;
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    }

    // Files that read, but not together.
    WriteFile(folder.Root() / "a.json", good);
    // The same report under another name has the same seed, so merging would count that player's
    // races twice.
    WriteFile(folder.Root() / "again.json", good);
    // Seed 2 keeps this pair clear of the seed check; what remains is ball 1, Jade in one report
    // and Coral in the other.
    WriteFile(folder.Root() / "other.json",
              ReportJson(TallyOf({{"Ruby", {{2, 10}}, 6}, {"Coral", {{2, 10}}, 4}}, 10, 2)));
    const auto twice = MergeReportFiles({folder.Root() / "a.json", folder.Root() / "again.json"});
    ASSERT_FALSE(twice);
    EXPECT_NE(twice.ErrorMessage().find("seed 1"), std::string::npos) << twice.ErrorMessage();
    const auto rosters = MergeReportFiles({folder.Root() / "a.json", folder.Root() / "other.json"});
    ASSERT_FALSE(rosters);
    EXPECT_NE(rosters.ErrorMessage().find("ball 1 is Jade"), std::string::npos)
        << rosters.ErrorMessage();
    const auto missing = MergeReportFiles({(folder.Root() / "none.json").string()});
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.ErrorMessage().find("none.json"), std::string::npos);
}

namespace {

// Three bytes a pixel, red, green and blue, with the rows from the top down.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> pixels;

    // Pixels of the colour below the heading and its legend, which show each colour once.
    [[nodiscard]] int Count(ChartColour colour) const {
        const auto channel = [](double c) { return static_cast<int>(std::lround(c * 255.0)); };
        // Rows to skip; at a width of 960 the count starts at byte 90 * 960 * 3 = 259200. A
        // picture without pixels counts as 0.
        constexpr size_t kBelowTheLegend = 90;
        int count = 0;
        for (size_t i = kBelowTheLegend * width * 3; i + 2 < pixels.size(); i += 3) {
            // Each match adds 1. A channel may be off by one, as the drawing may round a colour
            // differently from lround here.
            count += std::abs(pixels[i] - channel(colour.r)) <= 1 &&
                     std::abs(pixels[i + 1] - channel(colour.g)) <= 1 &&
                     std::abs(pixels[i + 2] - channel(colour.b)) <= 1;
        }
        return count;
    }
};

Picture Decoded(const std::string& png) {
    Picture picture;
    int channels = 0;
    // The final 3 asks for RGB whatever the file holds; `channels` receives the file's own number
    // and is not used.
    unsigned char* data = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(png.data()),
                                                static_cast<int>(png.size()), &picture.width,
                                                &picture.height, &channels, 3);
    if (!data) return picture;
    // The pixels are copied out first, because stb's buffer is freed on the next line.
    picture.pixels.assign(data, data + picture.width * picture.height * 3);
    stbi_image_free(data);
    return picture;
}

}  // namespace

// The deviation is sqrt(400 * 1/4 * 3/4), about 8.66, so the band reaches some 17 wins to either
// side of 100. Wins of 96 to 104 lie inside it; 160 and 80 both lie outside.
TEST(ReportChart, DrawsABarPerBallAndMarksTheOnesOutsideTheirBand) {
    // 400 races of four: a fair share of 100, a band of about 83 to 117.
    const RaceTally fair = TallyOf({{"a", {{4, 400}}, 104},
                                    {"b", {{4, 400}}, 96},
                                    {"c", {{4, 400}}, 99},
                                    {"d", {{4, 400}}, 101}},
                                   400);
    const RaceTally lopsided = TallyOf({{"a", {{4, 400}}, 160},
                                        {"b", {{4, 400}}, 80},
                                        {"c", {{4, 400}}, 80},
                                        {"d", {{4, 400}}, 80}},
                                       400);
    const Picture even = Decoded(DrawReportChart(fair, ChartFormat::Png));
    const Picture uneven = Decoded(DrawReportChart(lopsided, ChartFormat::Png));
    ASSERT_EQ(even.width, 960);
    ASSERT_EQ(even.height, 540);
    // An average of more than 1000 pixels a bar shows that bars were really drawn, without fixing
    // their exact size.
    EXPECT_GT(even.Count(kChartBarInside), 4 * 1000);
    EXPECT_EQ(even.Count(kChartBarOutside), 0);
    // The one far above its share, and the three below theirs.
    EXPECT_GT(uneven.Count(kChartBarOutside), 4 * 1000);
    EXPECT_LT(uneven.Count(kChartBarInside), 500);

    const std::string svg = DrawReportChart(fair, ChartFormat::Svg);
    EXPECT_TRUE(svg.starts_with("<?xml")) << svg.substr(0, 80);
    EXPECT_NE(svg.find("width=\"960px\""), std::string::npos) << svg.substr(0, 300);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
}

// The format comes from the file name's ending, in capitals or not; another ending or none gives
// no format. PublishReport returns a problem only when something failed, so a false result means
// that the report was printed and both files were written.
TEST(ReportChart, TheFileSaysWhichPictureItIsAndIsWrittenWhole) {
    EXPECT_EQ(ChartFormatOf("odds.svg"), ChartFormat::Svg);
    EXPECT_EQ(ChartFormatOf("docs/Odds.PNG"), ChartFormat::Png);
    EXPECT_FALSE(ChartFormatOf("odds.jpg"));
    EXPECT_FALSE(ChartFormatOf("odds"));

    SaveFolder folder;
    const RaceTally tally = TallyOf({{"a", {{2, 10}}, 6}, {"b", {{2, 10}}, 4}}, 10);
    const fs::path chart = folder.Root() / "chart.png";
    const fs::path data = folder.Root() / "report.json";
    std::ostringstream printed;
    ASSERT_FALSE(PublishReport(tally, {true, data.string(), chart.string()}, printed));
    EXPECT_TRUE(printed.str().starts_with("race report: 10 races\n")) << printed.str();
    const storage::Result<std::string> png = storage::ReadWholeFile(chart, 1 << 20);
    const storage::Result<std::string> json = storage::ReadWholeFile(data, 1 << 20);
    ASSERT_TRUE(png && json);
    EXPECT_EQ(Decoded(*png).width, 960);
    EXPECT_TRUE(ReadReportJson(*json));
    // Nothing is left beside them.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Root()), fs::directory_iterator()), 2);

    // The folder does not exist, so the file cannot be created, and the problem returned must name
    // the path.
    const auto problem = PublishReport(
        tally, {false, (folder.Root() / "no-folder" / "r.json").string(), {}}, printed);
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->find("no-folder/r.json"), std::string::npos) << *problem;
}
