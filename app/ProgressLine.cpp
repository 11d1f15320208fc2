/*
 * Keeps one status line up to date in place. Show and Clear share shownLength_, the length of the
 * text now on the line, which tells them how much has to be covered with spaces.
 */
#include "app/ProgressLine.h"

#include <unistd.h>

#include <cstdio>
#include <iostream>

std::unique_ptr<ProgressLine> ProgressLine::OnTerminal() {
    // The test is on standard error, the stream written to, so redirecting standard output alone
    // keeps the display.
    if (!isatty(STDERR_FILENO)) return nullptr;
    return std::make_unique<ProgressLine>(std::cerr);
}

void ProgressLine::Show(int races, std::optional<int> targetRaces, double racesPerSecond,
                        const std::optional<PlayerStanding>& standing) {
    std::string text = "races " + std::to_string(races);
    if (targetRaces) text += "/" + std::to_string(*targetRaces);
    char rate[32];
    std::snprintf(rate, sizeof rate, "%.1f", racesPerSecond);
    text += "  " + std::string(rate) + " races/s";
    if (standing) {
        text += "  money " + std::to_string(standing->money);
        text += "  rank #" + std::to_string(standing->rank);
    }
    // Spaces over whatever a longer line before left behind.
    const size_t length = text.size();
    // After a text of 40 characters, one of 37 gets 3 spaces.
    if (length < shownLength_) text += std::string(shownLength_ - length, ' ');
    // The padding is left out of the count, because those cells are already blank.
    shownLength_ = length;
    out_ << '\r' << text << std::flush;
}

void ProgressLine::Clear() {
    // Makes a second call harmless, such as the destructor's after an explicit Clear.
    if (shownLength_ == 0) return;
    out_ << '\r' << std::string(shownLength_, ' ') << '\r' << std::flush;
    shownLength_ = 0;
}
