#include "app/RaceReport.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/core/GameTime.h"

namespace {

std::string Padded(const std::string& text, size_t width, bool right) {
    if (text.size() >= width) return text;
    const std::string fill(width - text.size(), ' ');
    return right ? fill + text : text + fill;
}

}  // namespace

RaceReport::RaceReport(engine::Engine& engine)
    : engine_(engine), events_(RaceEvents::Install(engine)) {
    events_.AddListener(*this);
}

RaceReport::~RaceReport() { events_.RemoveListener(*this); }

double RaceReport::AverageRaceSeconds() const {
    if (racesEnded_ == 0) return 0.0;
    return static_cast<double>(racingTicks_) / static_cast<double>(engine::kTicksPerSecond) /
           racesEnded_;
}

void RaceReport::BallsReleased(const BallDataList& balls) {
    tally_.Released(balls);
    releaseTick_ = engine_.Time().Ticks();
    racing_.clear();
    for (const std::shared_ptr<BallData>& ball : balls)
        racing_[ball->ballIndex] = {ball->ballName, 1.0 / static_cast<double>(balls.size())};
}

void RaceReport::BallFinished(int ballIndex) { tally_.Finished(ballIndex); }

void RaceReport::BallLostInLava(int ballIndex) { tally_.LostInLava(ballIndex); }

void RaceReport::BallKicked(int ballIndex) { tally_.Kicked(ballIndex); }

void RaceReport::RaceEnded() {
    if (!tally_.Counting()) return;
    for (const auto& [index, record] : tally_.Take()) {
        BallLine& line = balls_[index];
        line += record;
        line.ballName = racing_[index].first;
        line.fairWins += racing_[index].second;
    }
    ++racesEnded_;
    racingTicks_ += engine_.Time().Ticks() - releaseTick_;
}

std::string RaceReport::Text(const std::optional<PlayerStanding>& standing) const {
    const std::vector<std::string> headings = {"ball", "name",      "races", "wins",
                                               "fair", "top three", "lava",  "stuck kicks"};
    std::vector<std::vector<std::string>> rows;
    for (const auto& [index, line] : balls_) {
        char fair[32];
        std::snprintf(fair, sizeof fair, "%.1f", line.fairWins);
        rows.push_back({std::to_string(index), line.ballName, std::to_string(line.races),
                        std::to_string(line.wins), fair, std::to_string(line.topThree),
                        std::to_string(line.lavaLosses), std::to_string(line.stuckKicks)});
    }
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

    std::string text = "race report: " + std::to_string(racesEnded_) + " races\n";
    text += tableLine(headings);
    for (const auto& row : rows) text += tableLine(row);
    char average[64];
    std::snprintf(average, sizeof average, "%.2f", AverageRaceSeconds());
    text += "average race length: " + std::string(average) + " s\n";
    text +=
        "money: " + (standing ? std::to_string(standing->money) : std::string("unknown")) + "\n";
    text += "rank: " + (standing ? std::to_string(standing->rank) : std::string("unknown")) + "\n";
    return text;
}
