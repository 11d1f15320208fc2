#pragma once

#include <cstdint>
#include <optional>
#include <string>

// What the player asked for on the command line.
struct LaunchOptions {
    bool headless = false;
    bool autoplay = false;
    std::optional<int> races;
    std::optional<uint64_t> seed;
    std::optional<std::string> dataDir;
    std::string contentDir = "content";
    double speed = 1.0;
    std::optional<std::string> logFile;
    std::optional<std::string> screenshotFile;
    double screenshotAfter = 3.0;
};

// Result of reading the command line: either options to run with, or an exit code after the
// usage or an error line has been printed.
struct ParsedCommandLine {
    LaunchOptions options;
    std::optional<int> exitCode;
};

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv);
