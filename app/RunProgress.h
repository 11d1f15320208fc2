#pragma once

#include <optional>

#include "app/PlayerStanding.h"

// Where a long headless run shows how far it has got, a few times a second of wall time: a
// line on the terminal, or the run of jobs that started this one. Never the log.
class RunProgress {
public:
    virtual ~RunProgress() = default;
    virtual void Show(int races, std::optional<int> targetRaces, double racesPerSecond,
                      const std::optional<PlayerStanding>& standing) = 0;
    // The run is over: whatever was shown goes.
    virtual void Clear() {}
};
