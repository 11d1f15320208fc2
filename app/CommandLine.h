#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/BotPolicy.h"

// What the player asked for on the command line.
struct LaunchOptions {
    bool headless = false;
    // Set when a bot player plays: the policy it plays by.
    std::optional<BotPolicy> autoplay;
    std::optional<int> races;
    std::optional<uint64_t> seed;
    std::optional<std::string> dataDir;
    std::string contentDir = "content";
    double speed = 1.0;
    std::optional<std::string> logFile;
    std::optional<std::string> screenshotFile;
    double screenshotAfter = 3.0;
    // List the preference store and exit.
    bool printPrefs = false;
    // Print the race report after the races.
    bool report = false;
    // A developer's keys and read-outs (Space starts a ranking climb; the frame rate shows).
    bool debugKeys = false;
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
