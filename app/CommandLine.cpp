#include "app/CommandLine.h"

#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "platform/storage/Files.h"

namespace {

namespace fs = std::filesystem;

// A screenshot run steps game time as fast as frames go: an hour of it is hundreds of races.
constexpr double kLongestScreenshotWait = 3600.0;

// CLI11's range checks let NaN through (no comparison with it holds) and infinity reads as a
// number.
const CLI::Validator kFinite(
    [](std::string& text) -> std::string {
        const double value = std::strtod(text.c_str(), nullptr);
        return std::isfinite(value) ? "" : "must be a finite number, is " + text;
    },
    "FINITE");

// Digits only, within 64 bits: a seed that reads as another (-1, 2^64) would replay another run.
const CLI::Validator kSeed(
    [](std::string& text) -> std::string {
        uint64_t seed = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
        if (text.empty() || error != std::errc() || end != text.data() + text.size())
            return "must be a whole number from 0 to 18446744073709551615, is \"" + text + "\"";
        return "";
    },
    "SEED");

const CLI::Validator kNotEmpty(
    [](std::string& text) -> std::string { return text.empty() ? "must not be empty" : ""; },
    "NOT EMPTY");

// A file the game writes at the end of a run (a screenshot) or all along (the log): a file
// that cannot be written must stop the start before anything is played or saved. It goes into
// a folder that is there, and is a regular file or none yet; a device (/dev/full) or a FIFO
// would take the bytes and keep nothing, or hold the game.
const CLI::Validator kFileToWrite(
    [](std::string& text) -> std::string {
        if (text.empty()) return "must name a file, is empty";
        const fs::path file(text);
        const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
        std::error_code ec;
        if (!fs::is_directory(folder, ec))
            return "no folder " + folder.string() + " to write it in";
        struct stat status {};
        const bool exists = ::stat(file.c_str(), &status) == 0;
        if (exists && !S_ISREG(status.st_mode))
            return text + " is " + storage::KindOf(status.st_mode) + ", not a regular file";
        const fs::path& written = exists ? file : folder;
        if (::access(written.c_str(), W_OK) != 0)
            return "cannot write " + written.string() + " (" + std::strerror(errno) + ")";
        return "";
    },
    "FILE");

}  // namespace

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv) {
    ParsedCommandLine parsed;
    LaunchOptions& o = parsed.options;
    std::optional<std::string> policy;
    CLI::App app{"Ball Race: bet on racing balls, upgrade the course, climb the ranking.",
                 "ballrace"};
    app.add_flag("--headless", o.headless, "Run without window or audio device");
    auto* autoplay =
        app.add_option(
               "--autoplay", policy,
               "Let a bot player play: idle (start, claim, next), bettor (also stakes 10 on a "
               "ball) or full (also buys upgrades)")
            ->expected(0, 1)
            ->default_str(std::string(BotPolicyName(BotPolicy::Full)))
            ->check(CLI::IsMember({"idle", "bettor", "full"}));
    // The bot player counts the races it plays.
    auto* races =
        app.add_option("--races", o.races, "Stop after the bot has played this many races")
            ->check(CLI::Range(1, 1000000))
            ->needs(autoplay);
    std::optional<std::string> seed;
    app.add_option("--seed", seed, "Seed of the shared random generator")->check(kSeed);
    app.add_option("--data-dir", o.dataDir, "Folder of the saves")->check(kNotEmpty);
    app.add_option("--content", o.contentDir, "Folder of the content files")->capture_default_str();
    app.add_option("--speed", o.speed, "Scale of game time")
        ->check(kFinite)
        ->check(CLI::Range(0.01, 1000.0))
        ->capture_default_str();
    app.add_option("--log", o.logFile, "Also write the debug log to this file")
        ->check(kFileToWrite);
    auto* shot = app.add_option("--screenshot", o.screenshotFile,
                                "Windowed: save a PNG of the window, then exit")
                     ->check(kFileToWrite);
    app.add_option("--after", o.screenshotAfter, "Seconds of game time before the screenshot")
        ->needs(shot)
        ->check(kFinite)
        ->check(CLI::Range(0.0, kLongestScreenshotWait))
        ->capture_default_str();
    app.add_flag("--print-prefs", o.printPrefs,
                 "Print every key of the preference store with its value, then exit");
    app.add_flag("--report", o.report,
                 "After the races, print per ball its races, wins, top-three finishes, lava losses "
                 "and stuck kicks, the average race length, the money and the rank")
        ->needs(races);

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        parsed.exitCode = 0;
        return parsed;
    } catch (const CLI::ParseError& error) {
        std::cerr << "error: " << error.what() << "\n" << app.help();
        parsed.exitCode = 2;
        return parsed;
    }
    // The checks above admit only the names of policies, and only seeds that read whole.
    if (policy) o.autoplay = BotPolicyNamed(*policy).value_or(BotPolicy::Full);
    if (seed) std::from_chars(seed->data(), seed->data() + seed->size(), o.seed.emplace());
    return parsed;
}
