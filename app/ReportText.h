#pragma once

#include <string>

#include "app/RaceTally.h"

// The printed race report: a table of the balls (races, wins, fair share, top three, lava,
// stuck kicks), the chi-square test of the wins against the fair shares, the average race
// length, and where the player stands. A tally of one player (or of none yet) ends with that
// player's money and rank; a tally merged from several players, each with a career of their
// own, lists each one's seed, races, money and rank, since their sums would mean nothing.
[[nodiscard]] std::string FormatReport(const RaceTally& tally);
