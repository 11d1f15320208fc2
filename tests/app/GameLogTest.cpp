#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <string>

#include "BotGame.h"
#include "ranking/BotNames.h"
#include "support/TestContent.h"

namespace {

// The game's own lines, as it writes them, with nothing before or after.
const std::regex kGameLine(
    "TrackIndexes: -?[0-9]+(, -?[0-9]+)*|WonSomeMoney: (True|False)|ball stuck|BallData: "
    "[0-9]+|1111111111|2222222222|UpdateTexts|increase money|change order up|smallest order "
    "-?[0-9]+|Animation Done|Sound: [A-Za-z]+ not found!|.*/(GameData|LeaderBoardData)\\.txt "
    "Deleted");
// A line of ours: a bracketed tag first, such as "[storage] ".
const std::regex kTaggedLine("\\[[a-z]+\\] .+");

// The climb's line for a bot tile: the tile's name, a space and its new rank.
bool IsBotTileLine(const std::string& line) {
    static const std::vector<std::string> names = BotNames();
    static const std::set<std::string> known(names.begin(), names.end());
    static const std::regex rank("-?[0-9]+");
    const size_t space = line.rfind(' ');
    return space != std::string::npos && known.count(line.substr(0, space)) > 0 &&
           std::regex_match(line.substr(space + 1), rank);
}

}  // namespace

// Every line a seeded game of the shipped content writes, from a start on a damaged game data
// file through races with bets and upgrades and their climbs, is either one of the game's own
// lines or starts with a tag of ours, so that the game's lines stay comparable line for line.
TEST(GameLog, EveryLineIsOneOfTheGamesOwnOrTaggedAsOurs) {
    const SaveFolder saves;
    std::ofstream(saves.Root() / "GameData.txt") << "not a record";
    BotGame play(saves, BotPolicy::Full, 3, ShippedGameContent());
    while (play.bot.RacesPlayed() < 4 && !play.bot.GaveUp() &&
           play.game.engine.Time().Seconds() < 900.0)
        play.Frame();
    ASSERT_EQ(play.bot.RacesPlayed(), 4);

    int gameLines = 0;
    int taggedLines = 0;
    for (const std::string& line : play.game.log.Lines()) {
        if (std::regex_match(line, kGameLine) || IsBotTileLine(line)) {
            ++gameLines;
        } else {
            EXPECT_TRUE(std::regex_match(line, kTaggedLine)) << "untagged line: " << line;
            ++taggedLines;
        }
    }
    // The run wrote both kinds: the damaged file's line, the publisher's calls, the races.
    EXPECT_GT(gameLines, 100);
    EXPECT_GT(taggedLines, 8);
}
