/*
 * Turns a race tally into the printed text. FormatReport sets the order: a heading, the ball
 * table, the fairness line and the average race length, then a closing part that depends on how
 * many players the tally holds. The helpers hand back finished text and share no state, so a part
 * can be changed without touching the others.
 */
#include "app/ReportText.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/WinFairness.h"

namespace {

// Text already as wide as the column comes back uncut. That early return also keeps the unsigned
// subtraction below from wrapping round to a huge fill.
std::string Padded(const std::string& text, size_t width, bool right) {
    if (text.size() >= width) return text;
    const std::string fill(width - text.size(), ' ');
    return right ? fill + text : text + fill;
}

// The format must take exactly one double. A result over 63 characters is cut to fit, still with
// its terminator.
std::string Formatted(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string BallTable(const RaceTally& tally) {
    const std::vector<std::string> headings = {"ball", "name",      "races", "wins",
                                               "fair", "top three", "lava",  "stuck kicks"};
    std::vector<std::vector<std::string>> rows;
    for (const auto& [index, ball] : tally.balls) {
        rows.push_back({std::to_string(index), ball.name, std::to_string(ball.Races()),
                        std::to_string(ball.wins), Formatted("%.1f", ball.FairWins()),
                        std::to_string(ball.topThree), std::to_string(ball.lavaLosses),
                        std::to_string(ball.stuckKicks)});
    }
    // Widths start from the headings, so a tally with no balls still prints its heading line. A
    // row must have as many cells as there are headings, since its columns index this list: under
    // "races", five wide, a count of 12 gets three spaces before it.
    std::vector<size_t> widths;
    for (const std::string& heading : headings) widths.push_back(heading.size());
    for (const auto& row : rows)
        for (size_t column = 0; column < row.size(); ++column)
            widths[column] = std::max(widths[column], row[column].size());

    // Names read left-aligned, numbers right-aligned.
    auto tableLine = [&](const std::vector<std::string>& cells) {
        std::string text;
        for (size_t column = 0; column < cells.size(); ++column) {
            if (column > 0) text += "  ";
            text += Padded(cells[column], widths[column], column != 1);
        }
        while (!text.empty() && text.back() == ' ') text.pop_back();
        return text + "\n";
    };
    std::string text = tableLine(headings);
    for (const auto& row : rows) text += tableLine(row);
    return text;
}

std::string FairnessLine(const RaceTally& tally) {
    const std::optional<WinFairness> fairness = TestWinFairness(tally);
    if (!fairness) return "wins against fair shares: no test before two balls have raced\n";
    std::string line = "wins against fair shares: chi-square " +
                       Formatted("%.2f", fairness->chiSquare) + ", " +
                       DegreesOfFreedomText(fairness->degreesOfFreedom) +
                       ", p = " + Formatted("%.3g", fairness->pValue);
    if (fairness->rough) line += " (rough: a fair share below 5 wins)";
    return line + "\n";
}

// The member pointer lets one helper serve both money and rank. A missing standing reads
// "unknown", which keeps it apart from a real 0.
std::string Known(const std::optional<PlayerStanding>& standing, int32_t PlayerStanding::*field) {
    return standing ? std::to_string((*standing).*field) : std::string("unknown");
}

}  // namespace

std::string FormatReport(const RaceTally& tally) {
    std::string text = "race report: " + std::to_string(tally.races) + " races\n";
    text += BallTable(tally);
    text += FairnessLine(tally);
    text += "average race length: " + Formatted("%.2f", tally.AverageRaceSeconds()) + " s\n";
    // No player and one player share this ending. The emptiness test comes before front(), which
    // has no defined result on an empty list.
    if (tally.players.size() <= 1) {
        const std::optional<PlayerStanding> standing =
            tally.players.empty() ? std::nullopt : tally.players.front().standing;
        text += "money: " + Known(standing, &PlayerStanding::money) + "\n";
        text += "rank: " + Known(standing, &PlayerStanding::rank) + "\n";
        return text;
    }
    text += "players: " + std::to_string(tally.players.size()) + ", each with a save of its own\n";
    for (const RaceTally::Player& player : tally.players) {
        text += "  seed " + std::to_string(player.seed) + ": " + std::to_string(player.races) +
                " races, money " + Known(player.standing, &PlayerStanding::money) + ", rank " +
                Known(player.standing, &PlayerStanding::rank) + "\n";
    }
    return text;
}
