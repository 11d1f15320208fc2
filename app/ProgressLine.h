#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "app/PlayerStanding.h"
#include "app/RunProgress.h"

// The one-line progress display of a long headless run: races done, races per second, money
// and rank, rewritten in place with a carriage return, and wiped at the end. It is for a person
// watching a terminal, never for the log.
class ProgressLine final : public RunProgress {
public:
    explicit ProgressLine(std::ostream& out) : out_(out) {}
    ~ProgressLine() override { Clear(); }
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // Standard error when it is a terminal; empty when it is not, so that a run piped into a
    // file or another program shows nothing there.
    [[nodiscard]] static std::unique_ptr<ProgressLine> OnTerminal();

    void Show(int races, std::optional<int> targetRaces, double racesPerSecond,
              const std::optional<PlayerStanding>& standing) override;
    // Wipes the line, leaving the cursor where it began.
    void Clear() override;

private:
    std::ostream& out_;
    size_t shownLength_ = 0;
};
