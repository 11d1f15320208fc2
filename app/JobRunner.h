#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "app/CommandLine.h"
#include "app/ReportOutputs.h"

// --jobs N: the races asked for, played in N processes at once, and their reports merged.
//
// Job j (from 0) plays seed S + j, where S is the run's seed (wrapping past the largest seed),
// and R / N races of the R asked for, the first R mod N jobs one more; there are never more
// jobs than races. Each job is this executable playing headless, with the bot's policy, the
// content and the speed of the run, from a fresh data folder of its own in a scratch folder
// (a data folder is locked to the one process that plays on it), and it writes its report as
// JSON. So the merged report is exactly the sum of the reports of the N runs
//     ballrace --headless --autoplay=P --seed S+j --races Rj --data-dir <fresh> --report-json
// merged with --merge-reports, whatever machines they ran on. Each job is a player of its own,
// from a fresh save: the report lists each one's money and rank, since a sum of them means
// nothing. The player's own data folder is not touched.
struct Job {
    uint64_t seed = 0;
    int races = 0;
};
[[nodiscard]] std::vector<Job> PlanJobs(uint64_t seed, int races, int jobs);

// Plays the jobs, showing their races on a terminal's progress line, and publishes the merged
// report. A job that fails ends the run with its exit code and one line naming the job and its
// seed; a stop signal stops every job at the end of its frame, and the run with 128 plus the
// signal.
// Every job plays the content of `contentFolder`, the one this run found.
[[nodiscard]] int RunJobs(const LaunchOptions& options, const std::filesystem::path& contentFolder,
                          uint64_t seed, const ReportOutputs& outputs);
