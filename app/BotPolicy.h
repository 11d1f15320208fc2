#pragma once

#include <optional>
#include <string_view>

// How much of the game the bot player takes part in. Every policy starts races, claims and
// goes on to the next race; a bettor also stakes on a ball, and a full player also buys
// upgrades.
enum class BotPolicy { Idle, Bettor, Full };

// The policy as the command line names it ("idle", "bettor", "full"); empty for any other text.
[[nodiscard]] std::optional<BotPolicy> BotPolicyNamed(std::string_view name);
[[nodiscard]] std::string_view BotPolicyName(BotPolicy policy);
