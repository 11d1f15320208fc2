/*
 * Feeds argument lists to the command line parser and checks what it makes of them: the options to
 * run with, or the exit code and text of a run that ends at once. The flag tests go through one
 * helper that builds an argument array as main would receive it, so no process is started. Refused
 * lines are tried with stderr captured and the help with stdout captured, since the message is
 * part of what is checked. The last two tests check the text that lists stored preferences.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/CommandLine.h"
#include "app/PreferenceListing.h"

namespace {

// Takes the arguments without the program's name and puts one in front, because a real argv starts
// with it: {"--seed", "7"} is parsed with a count of 3.
ParsedCommandLine Parse(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "ballrace");
    std::vector<const char*> argv;
    // These pointers lead into the strings of the vector itself, so the name is inserted before
    // this loop and the vector stays unchanged until the parse is done. Looping by value would
    // leave them pointing into dead copies.
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

// Counts lines that begin with the prefix; the same words further along a line add nothing, and an
// empty text gives 0.
int CountLinesStartingWith(const std::string& text, const std::string& prefix) {
    std::istringstream lines(text);
    int count = 0;
    for (std::string line; std::getline(lines, line);) count += line.starts_with(prefix);
    return count;
}

// A line that must be accepted, with the options it must give. An empty optional means the option
// must stay unset, and the two bools default to false so that a row names them only where it needs
// them.
struct RunCase {
    std::vector<std::string> arguments;
    std::optional<BotPolicy> autoplay;
    std::optional<int> races;
    bool printPrefs = false;
    bool report = false;
};

// A line that must be refused.
struct UsageErrorCase {
    std::vector<std::string> arguments;
    // What the one error line must name.
    std::string named;
};

}  // namespace

TEST(CommandLine, ReadsEveryFlagToRunWith) {
    const std::vector<RunCase> cases = {
        {{}, std::nullopt, std::nullopt},
        {{"--autoplay"}, BotPolicy::Full, std::nullopt},
        {{"--autoplay=idle"}, BotPolicy::Idle, std::nullopt},
        {{"--autoplay=bettor"}, BotPolicy::Bettor, std::nullopt},
        {{"--autoplay=full"}, BotPolicy::Full, std::nullopt},
        // A policy-less autoplay leaves the next flag alone.
        {{"--autoplay", "--races", "3"}, BotPolicy::Full, 3},
        {{"--print-prefs"}, std::nullopt, std::nullopt, true},
        {{"--report", "--races", "5", "--autoplay=idle"}, BotPolicy::Idle, 5, false, true},
    };
    for (const RunCase& c : cases) {
        // All rows share the same checks below, so a failure needs the row's arguments to tell
        // which one it was.
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        const ParsedCommandLine parsed = Parse(c.arguments);
        // A refused row ends the whole test here, while a wrong option below is reported and the
        // remaining rows still run.
        ASSERT_FALSE(parsed.exitCode);
        EXPECT_EQ(parsed.options.autoplay, c.autoplay);
        EXPECT_EQ(parsed.options.races, c.races);
        EXPECT_EQ(parsed.options.printPrefs, c.printPrefs);
        EXPECT_EQ(parsed.options.report, c.report);
    }
}

// The autoplay flag is here because a headless run without it is a usage error.
TEST(CommandLine, KeepsTheFlagsOfTheStartUp) {
    const ParsedCommandLine parsed =
        Parse({"--headless", "--autoplay", "--seed", "7", "--data-dir", "saves", "--content",
               "levels", "--speed", "2.5", "--log", "race.log"});
    ASSERT_FALSE(parsed.exitCode);
    const LaunchOptions& o = parsed.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.dataDir, "saves");
    EXPECT_EQ(o.contentDir, "levels");
    // 2.5 has an exact binary form, so comparing for equality holds.
    EXPECT_EQ(o.speed, 2.5);
    EXPECT_EQ(o.logFile, "race.log");
}

TEST(CommandLine, TheDeveloperKeysAreOffUnlessAskedFor) {
    EXPECT_FALSE(Parse({}).options.debugKeys);
    EXPECT_TRUE(Parse({"--debug-keys"}).options.debugKeys);
}

TEST(CommandLine, ReadsWhereTheReportGoesAndHowManyJobsPlay) {
    const ParsedCommandLine run = Parse({"--autoplay", "--races", "8", "--jobs", "4",
                                         "--report-json", "r.json", "--report-chart", "odds.png"});
    ASSERT_FALSE(run.exitCode);
    EXPECT_EQ(run.options.jobs, 4);
    EXPECT_EQ(run.options.reportJsonFile, "r.json");
    EXPECT_EQ(run.options.reportChartFile, "odds.png");
    const ParsedCommandLine merge =
        Parse({"--merge-reports", "a.json", "b.json", "--report-chart", "odds.svg"});
    ASSERT_FALSE(merge.exitCode);
    // The flag takes several files and stops at the next flag, so the chart's name must not end up
    // in this list.
    EXPECT_EQ(merge.options.mergeReports, (std::vector<std::string>{"a.json", "b.json"}));
    EXPECT_EQ(merge.options.reportChartFile, "odds.svg");
}

// Tries both ends of the range; 18446744073709551616, one past the upper end, is among the usage
// errors below.
TEST(CommandLine, ASeedIsAnyWholeNumberOf64Bits) {
    // The first pair spells out its type so that the loop can deduce the list's element type; the
    // second, in bare braces, then follows it.
    for (const auto& [text, seed] :
         {std::pair<const char*, uint64_t>{"0", 0}, {"18446744073709551615", UINT64_MAX}}) {
        const ParsedCommandLine parsed = Parse({"--seed", text});
        ASSERT_FALSE(parsed.exitCode) << text;
        EXPECT_EQ(parsed.options.seed, seed);
    }
}

TEST(CommandLine, AUsageErrorIsOneErrorLineNamingItThenTheUsageAndCodeTwo) {
    const std::vector<UsageErrorCase> cases = {
        {{"--autoplay=fast"}, "fast"},
        {{"--autoplay", "fast"}, "fast"},
        {{"--report"}, "--races"},
        {{"--report", "--autoplay"}, "--races"},
        {{"--races", "0"}, "races"},
        {{"--no-such-flag"}, "no-such-flag"},
        // With the bot, whose races it counts: a run of no races is no run.
        {{"--autoplay", "--races", "0"}, "--races: Value 0 not in range"},
        // Headless, nobody could click.
        {{"--headless"}, "--autoplay"},
        // Report files need races to report on, or reports to merge.
        {{"--report-json", "r.json"}, "--report-json"},
        {{"--autoplay", "--races", "2", "--report-chart", "c.jpg"}, ".svg or .png"},
        {{"--merge-reports", "a.json", "--autoplay"}, "--merge-reports"},
        {{"--merge-reports"}, "--merge-reports"},
        // Moving the saves plays nothing.
        {{"--export-save", "a.json", "--import-save", "b.json"}, "--export-save"},
        {{"--import-save", "b.json", "--autoplay"}, "--import-save"},
        // Jobs play races, each with a folder and a log of its own.
        {{"--jobs", "2"}, "--races"},
        {{"--jobs", "0", "--races", "4", "--autoplay"}, "jobs"},
        {{"--jobs", "2", "--races", "4", "--autoplay", "--data-dir", "d"}, "--data-dir"},
        {{"--jobs", "2", "--races", "4", "--autoplay", "--log", "l"}, "--log"},
        {{"--jobs", "2", "--races", "4", "--autoplay", "--standings-file", "s"},
         "--standings-file"},
        // Numbers that are no numbers, or would never end a run.
        {{"--speed", "nan"}, "--speed"},
        {{"--speed", "inf"}, "--speed"},
        {{"--screenshot", "shot.png", "--after", "nan"}, "--after"},
        {{"--screenshot", "shot.png", "--after", "inf"}, "--after"},
        {{"--screenshot", "shot.png", "--after", "-1"}, "--after"},
        {{"--screenshot", "shot.png", "--after", "1e9"}, "--after"},
        // Seeds that would replay another run, or a random one.
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "18446744073709551616"}, "--seed"},
        {{"--seed", "99999999999999999999"}, "--seed"},
        {{"--seed", ""}, "--seed"},
        {{"--seed", "7x"}, "--seed"},
        // Places the game would not keep what it writes.
        {{"--data-dir", ""}, "--data-dir"},
        {{"--screenshot", "/no/such/folder/shot.png"}, "/no/such/folder"},
        {{"--screenshot", "/dev/full"}, "/dev/full"},
        {{"--log", "/dev/full"}, "/dev/full"},
        {{"--log", "/"}, "folder"},
    };
    for (const UsageErrorCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        ::testing::internal::CaptureStderr();
        const ParsedCommandLine parsed = Parse(c.arguments);
        // This also ends the capture, which has to happen before the next row, as googletest
        // allows one capture of stderr at a time.
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(parsed.exitCode, 2);
        EXPECT_EQ(CountLinesStartingWith(err, "error:"), 1) << err;
        // Together with the count above, this puts the single error line ahead of the usage.
        EXPECT_TRUE(err.starts_with("error:")) << err;
        // Only the text up to the first line break is searched. The usage may well mention
        // "--races" itself, so searching everything could pass a row whose error line never names
        // it. Without a line break, find gives npos and substr keeps the whole text.
        EXPECT_NE(err.substr(0, err.find('\n')).find(c.named), std::string::npos) << err;
        EXPECT_NE(err.find("Usage: ballrace"), std::string::npos) << err;
    }
}

// Help is a success: it is looked for on stdout and gives code 0, where a usage error writes to
// stderr and gives 2.
TEST(CommandLine, HelpListsTheNewFlagsAndExitsZero) {
    ::testing::internal::CaptureStdout();
    const ParsedCommandLine parsed = Parse({"--help"});
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(parsed.exitCode, 0);
    for (const char* flag : {"--autoplay", "--print-prefs", "--report", "--races", "--version",
                             "--quiet", "--report-json", "--report-chart", "--merge-reports",
                             "--jobs", "--standings-file", "--export-save", "--import-save"})
        EXPECT_NE(out.find(flag), std::string::npos) << flag;
    // How a job talks to its runner is no player's business.
    EXPECT_EQ(out.find("--job-progress-fd"), std::string::npos);
}

// The entries are handed over out of order, TrackDataSave first, so the expected text shows the
// sorting. The quotes inside the JSON value come out unescaped.
TEST(PreferenceListing, OneKeyEqualsValueLinePerPreferenceSortedByKey) {
    EXPECT_EQ(FormatPreferences({{"TrackDataSave", "2"},
                                 {"BallCount", "3"},
                                 {"LeaderBoardData", "{\"playerOrder\":1432}"}}),
              "BallCount = 3\n"
              "LeaderBoardData = {\"playerOrder\":1432}\n"
              "TrackDataSave = 2\n");
    // No preferences give an empty text, without a heading or a blank line.
    EXPECT_EQ(FormatPreferences({}), "");
}

TEST(PreferenceListing, AValueWithLineBreaksStaysOnItsLine) {
    // The line feed and carriage return come out as a backslash and a letter, two characters each,
    // which keeps one line per key. An empty value still gets its line, ending in the space after
    // the equals sign.
    EXPECT_EQ(FormatPreferences({{"b", "two\nlines\r"}, {"a", ""}}),
              "a = \n"
              "b = two\\nlines\\r\n");
}
