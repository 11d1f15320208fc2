#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/RaceTally.h"
#include "platform/storage/Result.h"

// Where a finished race report goes: printed (--report), as data (--report-json), as a chart
// (--report-chart). A single run, a run of jobs and a merge of reports all end here.
struct ReportOutputs {
    bool print = false;
    std::optional<std::string> jsonFile;
    std::optional<std::string> chartFile;

    [[nodiscard]] bool Any() const { return print || jsonFile || chartFile; }
};

// Prints the report to `out` and writes its files, each whole or not at all. Answers the
// problem of a file that could not be written, in one line naming it.
[[nodiscard]] std::optional<std::string> PublishReport(const RaceTally& tally,
                                                       const ReportOutputs& outputs,
                                                       std::ostream& out);

// The reports written by --report-json, added up in the order given. Fails with one line naming
// the file and what is wrong: a file that cannot be read or is no such report, reports of
// different rosters, or a player (a seed) that two of them hold, which would count its races
// twice.
[[nodiscard]] storage::Result<RaceTally> MergeReportFiles(const std::vector<std::string>& files);
