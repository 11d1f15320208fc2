#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The first names the ranking board gives its bots, in board order. Some names repeat on
// purpose: the list is what the board draws from, not a roster of distinct people.
[[nodiscard]] std::vector<std::string> BotNames();

// Where in a name list of `count` entries the bot of `rank` finds its name: the rank's
// remainder, taken non-negative so that a board shifted past rank 1 still has a name to show.
[[nodiscard]] size_t BotNameIndex(int32_t rank, size_t count);
