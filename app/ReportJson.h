#pragma once

#include <string>
#include <string_view>

#include "app/RaceTally.h"
#include "platform/storage/Result.h"

// The race report as data (--report-json), and read back to be merged (--merge-reports). The
// document holds the tally's whole counts, which a merge adds up, and beside them what the
// printed report shows of them (each ball's fair share and its band, the chi-square test, the
// average race length), which a reader never needs to work out and a merge works out afresh.
//
//   {"format": "ballrace race report", "version": 1, "game": "1.0.0",
//    "races": 1000, "racingTicks": 27000000, "averageRaceSeconds": 45.0,
//    "balls": [{"ball": 0, "name": "Ruby", "races": 1000,
//               "racesByField": [{"balls": 2, "races": 3}, {"balls": 8, "races": 997}],
//               "wins": 140, "fairWins": 126.1, "fairWinsBand": [105.6, 146.6],
//               "topThree": 380, "lavaLosses": 20, "stuckKicks": 3}, ...],
//    "winFairness": {"chiSquare": 6.2, "degreesOfFreedom": 7, "pValue": 0.52, "rough": false},
//    "players": [{"seed": 1, "races": 1000, "money": 3921115, "rank": 1}]}
//
// "winFairness" is null before two balls have raced; a player's money and rank are null when
// they are not known. A later game may add members; a reader passes over those it does not know.
inline constexpr int kReportFormatVersion = 1;

[[nodiscard]] std::string ReportJson(const RaceTally& tally);

// Fails, naming the member and what is wrong with it, on a text that is not such a document:
// not JSON, another format or a later version, a count missing, negative or of the wrong type.
[[nodiscard]] storage::Result<RaceTally> ReadReportJson(std::string_view text);
