#pragma once

#include "app/RunProgress.h"

// A job's progress, for the run of jobs that started it: the races played so far, as one line
// of digits each time the count changes, on a pipe the runner reads.
class JobProgress final : public RunProgress {
public:
    // The descriptor is the runner's pipe; the job writes to it and never closes it early.
    explicit JobProgress(int fd) : fd_(fd) {}

    void Show(int races, std::optional<int> targetRaces, double racesPerSecond,
              const std::optional<PlayerStanding>& standing) override;

private:
    int fd_;
    int shown_ = -1;
};
