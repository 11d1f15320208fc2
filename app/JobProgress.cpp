#include "app/JobProgress.h"

#include <unistd.h>

#include <string>

void JobProgress::Show(int races, std::optional<int>, double,
                       const std::optional<PlayerStanding>&) {
    if (races == shown_) return;
    shown_ = races;
    const std::string line = std::to_string(races) + "\n";
    // A write to a runner that has gone ends the job (SIGPIPE): nobody would merge its report.
    [[maybe_unused]] const ssize_t written = ::write(fd_, line.data(), line.size());
}
