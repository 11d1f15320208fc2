#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/BotPolicy.h"

// What the player asked for on the command line.
struct LaunchOptions {
    bool headless = false;
    // Set when a bot player plays: the policy it plays by.
    std::optional<BotPolicy> autoplay;
    std::optional<int> races;
    std::optional<uint64_t> seed;
    std::optional<std::string> dataDir;
    // Unset: found beside the executable, in the installed data folder or in the working
    // folder (see FindContentFolder).
    std::optional<std::string> contentDir;
    double speed = 1.0;
    std::optional<std::string> logFile;
    // The debug log goes only to the log file, and nowhere without one.
    bool quiet = false;
    std::optional<std::string> screenshotFile;
    double screenshotAfter = 3.0;
    // List the preference store and exit.
    bool printPrefs = false;
    // Print the race report after the races.
    bool report = false;
    // A developer's keys and read-outs (Space starts a ranking climb; the frame rate shows).
    bool debugKeys = false;
    // Write the race report as data, and as a chart (SVG or PNG by the file's extension).
    std::optional<std::string> reportJsonFile;
    std::optional<std::string> reportChartFile;
    // Write every saved record to this file, or replace the saves with the records it holds.
    std::optional<std::string> exportSave;
    std::optional<std::string> importSave;
    // Keep the live standings in this file, for streaming software to show.
    std::optional<std::string> standingsFile;
    // Merge these reports, written by --report-json, instead of playing.
    std::vector<std::string> mergeReports;
    // Play the races in this many processes, each with a save of its own.
    std::optional<int> jobs;
    // A job of such a run tells the runner of its races through this file descriptor.
    std::optional<int> jobProgressFd;
    // Record the sound to this WAV or OGG file instead of playing it.
    std::optional<std::string> recordAudioFile;
    // Play this race recording, watch-only, and exit.
    std::optional<std::string> replayFile;
};

// Result of reading the command line: either options to run with, or an exit code after the
// usage or an error line has been printed.
struct ParsedCommandLine {
    LaunchOptions options;
    std::optional<int> exitCode;
};

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv);
