#pragma once

#include <string>
#include <tuple>

#include "platform/storage/Fields.h"

// What the tutorial says, for each moment it can show in.
struct TutorialHintsContent {
    // Only the start button is shown: the first race after installation.
    std::string start;
    // The bets and the upgrades are shown beside the start button.
    std::string bets;
    // The race's start holds the balls behind the blocker, and the camera on the bench.
    std::string wait;
    // The balls race, and a tap on a standings row makes the camera follow its ball.
    std::string race;

    static auto Fields() {
        using R = TutorialHintsContent;
        return std::tuple{storage::Field{"start", &R::start}, storage::Field{"bets", &R::bets},
                          storage::Field{"wait", &R::wait}, storage::Field{"race", &R::race}};
    }
};
