/*
 * Reads the arguments into LaunchOptions with CLI11. Validators judge single values, needs and
 * excludes rule out combinations, and the rules these cannot express are checked by hand right
 * after the parse, inside the same try, so that they fail in the same way. The policy and the seed
 * are taken as text first and converted once everything has passed. The caller gets either options
 * without an exit code, or an exit code: 0 after the help or the version on standard output, 2
 * after an error on standard error.
 */
#include "app/CommandLine.h"

#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#include "app/ReportChart.h"
#include "app/Version.h"
#include "platform/storage/Files.h"

namespace {

namespace fs = std::filesystem;

// A screenshot run steps game time as fast as frames go: an hour of it is hundreds of races.
constexpr double kLongestScreenshotWait = 3600.0;

// CLI11's range checks let NaN through (no comparison with it holds) and infinity reads as a
// number.
const CLI::Validator kFinite(
    [](std::string& text) -> std::string {
        // For CLI11 an empty string means accepted. "nan" is refused here, and so is "1e999",
        // which strtod turns into infinity. Text that is no number reads as 0 and passes; the
        // option's own conversion to double refuses it.
        const double value = std::strtod(text.c_str(), nullptr);
        return std::isfinite(value) ? "" : "must be a finite number, is " + text;
    },
    "FINITE");

// Digits only, within 64 bits: a seed that reads as another (-1, 2^64) would replay another run.
const CLI::Validator kSeed(
    [](std::string& text) -> std::string {
        uint64_t seed = 0;
        // from_chars takes no sign and no leading space for an unsigned number. It stops at the
        // first other character, so "12x" leaves end short of the text's end, and 2^64 comes back
        // as an out of range error.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
        if (text.empty() || error != std::errc() || end != text.data() + text.size())
            return "must be a whole number from 0 to 18446744073709551615, is \"" + text + "\"";
        return "";
    },
    "SEED");

// An empty value does reach the option, for instance from a quoted shell variable that is not set,
// and would otherwise count as a folder that was given.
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
        // A bare name such as "shot.png" has no parent path, and an empty path is no directory, so
        // the working folder is checked under the name ".".
        const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
        std::error_code ec;
        // The overload with an error code does not throw: a folder that cannot be looked at is
        // refused with the same message as a missing one.
        if (!fs::is_directory(folder, ec))
            return "no folder " + folder.string() + " to write it in";
        // stat follows symbolic links, so a link is judged by what it points to. When stat fails,
        // the file counts as not there yet.
        struct stat status {};
        const bool exists = ::stat(file.c_str(), &status) == 0;
        if (exists && !S_ISREG(status.st_mode))
            return text + " is " + storage::KindOf(status.st_mode) + ", not a regular file";
        // Overwriting needs write permission on the file itself, creating one needs it on the
        // folder. Nothing is opened or created here, so a refused start leaves no empty file
        // behind.
        const fs::path& written = exists ? file : folder;
        if (::access(written.c_str(), W_OK) != 0)
            return "cannot write " + written.string() + " (" + std::strerror(errno) + ")";
        return "";
    },
    "FILE");

}  // namespace

// CLI11 keeps references to the variables bound below and fills them during the parse. They must
// therefore live until it is over, and most of them are fields of the result itself.
ParsedCommandLine ParseCommandLine(int argc, const char* const* argv) {
    ParsedCommandLine parsed;
    LaunchOptions& o = parsed.options;
    std::optional<std::string> policy;
    CLI::App app{"Ball Race: bet on racing balls, upgrade the course, climb the ranking.",
                 "ballrace"};
    app.set_version_flag("--version", "ballrace " + std::string(GameVersion()),
                         "Print the game's version and exit");
    auto* headless = app.add_flag("--headless", o.headless,
                                  "Run without window or audio device, with a bot playing or a "
                                  "replay (needs --autoplay or --replay: nobody can click)");
    // Given without a value, the option takes its default string, full. Left out, policy stays
    // empty and no bot plays. The pointer is kept because later options need or exclude this one.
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
    // Kept as text so that kSeed sees exactly what was typed; the number is read from it after the
    // parse.
    std::optional<std::string> seed;
    app.add_option("--seed", seed, "Seed of the shared random generator")->check(kSeed);
    app.add_option("--data-dir", o.dataDir, "Folder of the saves")->check(kNotEmpty);
    app.add_option("--content", o.contentDir,
                   "Folder of the content files (by default the content beside the executable, in "
                   "the installed data folder or in the working folder)");
    // Both checks must pass: kFinite admits 0 and negative numbers, which the range then refuses.
    app.add_option("--speed", o.speed, "Scale of game time")
        ->check(kFinite)
        ->check(CLI::Range(0.01, 1000.0))
        ->capture_default_str();
    app.add_option("--log", o.logFile, "Also write the debug log to this file")
        ->check(kFileToWrite);
    app.add_flag("--quiet", o.quiet,
                 "Write the debug log only to the --log file (without one, nowhere), so standard "
                 "output holds the report alone");
    auto* shot = app.add_option("--screenshot", o.screenshotFile,
                                "Windowed: save a PNG of the window, then exit")
                     ->check(kFileToWrite);
    // Refused without --screenshot, since there would be nothing to wait for.
    app.add_option("--after", o.screenshotAfter, "Seconds of game time before the screenshot")
        ->needs(shot)
        ->check(kFinite)
        ->check(CLI::Range(0.0, kLongestScreenshotWait))
        ->capture_default_str();
    app.add_flag("--print-prefs", o.printPrefs,
                 "Print every key of the preference store with its value, then exit");
    // Moving the saves is a run of its own: nothing is played.
    auto* exportSave =
        app.add_option("--export-save", o.exportSave,
                       "Write every saved record to this file as one JSON document, then exit");
    auto* importSave = app.add_option("--import-save", o.importSave,
                                      "Replace the saves with the records of a file written by "
                                      "--export-save (the saves before are kept aside), then exit");
    // An exclusion works both ways in CLI11, so it is stated on one side only. One given by name
    // finds only options already added: --print-prefs has to be set up above this loop, or
    // excludes throws during the set-up, outside the try below.
    for (CLI::Option* transfer : {exportSave, importSave}) {
        transfer->excludes(autoplay)->excludes("--print-prefs")->excludes(shot);
    }
    exportSave->excludes(importSave);
    // --races in turn needs --autoplay, so a report without a bot is refused as well.
    app.add_flag("--report", o.report,
                 "After the races, print per ball its races, wins, fair share, top-three finishes, "
                 "lava losses and stuck kicks, a chi-square test of the wins against the fair "
                 "shares, the average race length, the money and the rank")
        ->needs(races);
    app.add_option("--record-audio", o.recordAudioFile,
                   "Record the game's sound into this .wav or .ogg file instead of playing it, in "
                   "game time (so headless too), with the start of every sound listed beside it "
                   "in a .cues.tsv file");
    auto* replay =
        app.add_option(
               "--replay", o.replayFile,
               "Play a race recording (race-NN.replay in the data folder) and exit; headless, "
               "print its finishing order")
            ->excludes(autoplay);
    app.add_flag("--debug-keys", o.debugKeys,
                 "For developers: Space starts a ranking climb at once (and saves it), and the "
                 "frame rate shows in the top corner");
    // Kept for the check after the parse: needs asks for all the options it is given, and here one
    // of two is enough.
    auto* reportJson = app.add_option("--report-json", o.reportJsonFile,
                                      "Write the race report as JSON to this file (with --races "
                                      "or --merge-reports)");
    auto* reportChart =
        app.add_option("--report-chart", o.reportChartFile,
                       "Draw each ball's wins against its fair share into this file, SVG or PNG "
                       "by its extension (with --races or --merge-reports)")
            ->check(
                [](const std::string& file) {
                    // The extension is judged before anything is played, so a wrong name does not
                    // come to light only after a long run of races.
                    return ChartFormatOf(file) ? std::string()
                                               : "the chart's file must end in .svg or .png";
                },
                "FILE.svg|FILE.png");
    // One or more files: "--merge-reports a.json b.json --report-json sum.json" merges two, as the
    // list ends at the next option.
    auto* merge =
        app.add_option("--merge-reports", o.mergeReports,
                       "Add up the reports written by --report-json and print the sum, instead of "
                       "playing")
            ->expected(1, -1)
            ->excludes(autoplay)
            ->excludes("--print-prefs")
            ->excludes(exportSave)
            ->excludes(importSave);

    app.add_option("--standings-file", o.standingsFile,
                   "Keep the live standings (rank, ball, name, progress, state) in this file as "
                   "JSON, replaced whole after every new ranking");
    // The excluded options name a single folder, file or output, which several processes at once
    // would have to share.
    app.add_option("--jobs", o.jobs,
                   "Play the races in this many processes, job j with seed --seed + j and a save "
                   "of its own, and merge their reports")
        ->check(CLI::Range(1, 1024))
        ->needs(races)
        ->excludes("--data-dir")
        ->excludes("--log")
        ->excludes(shot)
        ->excludes("--print-prefs")
        ->excludes("--standings-file");
    // How a job tells the run of jobs that started it of its races; no player's flag.
    app.add_option("--job-progress-fd", o.jobProgressFd)->group("");

    // The help and version calls derive from ParseError too. Their handlers must stay ahead of the
    // general one, or --help would be reported as an error with exit code 2.
    try {
        app.parse(argc, argv);
        // Headless, nobody can click: a bot plays, or a replay plays itself.
        if (headless->count() > 0 && autoplay->count() == 0 && replay->count() == 0)
            throw CLI::ValidationError(headless->get_name(), "needs --autoplay or --replay");
        // Race numbers come either from races played now or from reports merged; without one of
        // the two the files would have nothing to hold.
        const bool reportSource = races->count() > 0 || merge->count() > 0;
        for (const CLI::Option* file : {reportJson, reportChart}) {
            if (file->count() > 0 && !reportSource)
                throw CLI::ValidationError(file->get_name(), "needs --races or --merge-reports");
        }
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        parsed.exitCode = 0;
        return parsed;
    } catch (const CLI::CallForVersion& version) {
        std::cout << version.what() << "\n";
        parsed.exitCode = 0;
        return parsed;
    } catch (const CLI::ParseError& error) {
        std::cerr << "error: " << error.what() << "\n" << app.help();
        parsed.exitCode = 2;
        return parsed;
    }
    // The checks above admit only the names of policies, and only seeds that read whole.
    if (policy) o.autoplay = BotPolicyNamed(*policy).value_or(BotPolicy::Full);
    // emplace makes the number that from_chars writes into. Without --seed the option stays empty,
    // so the caller can tell a missing seed from a seed of 0.
    if (seed) std::from_chars(seed->data(), seed->data() + seed->size(), o.seed.emplace());
    return parsed;
}
