/*
 * Sends a finished tally to the outputs asked for, and adds several saved reports into one tally.
 * PublishReport goes from the printed text to the JSON file to the chart and stops at the first
 * problem, which it returns as text; what was put out before that stays. MergeReportFiles reads
 * and checks the files in the order given, and a failure in one gives up the whole merge.
 */
#include "app/ReportOutputs.h"

#include <map>

#include "app/ReportChart.h"
#include "app/ReportJson.h"
#include "app/ReportText.h"
#include "platform/storage/WholeFile.h"

namespace {

// A report of a thousand balls and of thousands of players is some hundreds of kilobytes.
constexpr size_t kMaxReportBytes = size_t{64} << 20;

}  // namespace

std::optional<std::string> PublishReport(const RaceTally& tally, const ReportOutputs& outputs,
                                         std::ostream& out) {
    // Flushed at once, so the text is out before a file that cannot be written ends the call.
    if (outputs.print) out << FormatReport(tally) << std::flush;
    if (outputs.jsonFile) {
        if (auto problem = storage::WriteWholeFile(*outputs.jsonFile, ReportJson(tally),
                                                   storage::Durability::Durable))
            return problem;
    }
    if (outputs.chartFile) {
        const std::optional<ChartFormat> format = ChartFormatOf(*outputs.chartFile);
        if (!format) return "the chart " + *outputs.chartFile + " must end in .svg or .png";
        const std::string picture = DrawReportChart(tally, *format);
        if (picture.empty()) return "cannot draw the chart " + *outputs.chartFile;
        if (auto problem =
                storage::WriteWholeFile(*outputs.chartFile, picture, storage::Durability::Durable))
            return problem;
    }
    return std::nullopt;
}

storage::Result<RaceTally> MergeReportFiles(const std::vector<std::string>& files) {
    RaceTally merged;
    // The file that brought each seed, to name both when another brings it again.
    std::map<uint64_t, std::string> seedsFrom;
    for (const std::string& file : files) {
        const storage::Result<std::string> text = storage::ReadWholeFile(file, kMaxReportBytes);
        if (!text) return storage::Error{text.ErrorMessage()};
        storage::Result<RaceTally> part = ReadReportJson(*text);
        if (!part) return storage::Error{file + ": " + part.ErrorMessage()};
        for (const RaceTally::Player& player : part->players) {
            // try_emplace leaves an existing entry alone, so `at` names the file that brought the
            // seed first. The same file given twice is caught here too, if it has players.
            const auto [at, added] = seedsFrom.try_emplace(player.seed, file);
            if (!added) {
                return storage::Error{file + ": the player of seed " + std::to_string(player.seed) +
                                      " is in " + at->second +
                                      " as well: its races would count twice"};
            }
        }
        if (auto clash = merged.Add(*part)) return storage::Error{file + ": " + *clash};
    }
    return merged;
}
