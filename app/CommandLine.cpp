#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <string>

#include "app/ReportChart.h"
#include "app/Version.h"

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv) {
    ParsedCommandLine parsed;
    LaunchOptions& o = parsed.options;
    std::optional<std::string> policy;
    CLI::App app{"Ball Race: bet on racing balls, upgrade the course, climb the ranking.",
                 "ballrace"};
    app.set_version_flag("--version", "ballrace " + std::string(GameVersion()),
                         "Print the game's version and exit");
    auto* headless = app.add_flag("--headless", o.headless,
                                  "Run without window or audio device, with a bot playing "
                                  "(needs --autoplay: nobody can click)");
    auto* autoplay =
        app.add_option(
               "--autoplay", policy,
               "Let a bot player play: idle (start, claim, next), bettor (also stakes 10 on a "
               "ball) or full (also buys upgrades)")
            ->expected(0, 1)
            ->default_str(std::string(BotPolicyName(BotPolicy::Full)))
            ->check(CLI::IsMember({"idle", "bettor", "full"}));
    headless->needs(autoplay);
    // The bot player counts the races it plays.
    auto* races =
        app.add_option("--races", o.races, "Stop after the bot has played this many races")
            ->check(CLI::Range(1, 1000000))
            ->needs(autoplay);
    app.add_option("--seed", o.seed, "Seed of the shared random generator");
    app.add_option("--data-dir", o.dataDir, "Folder of the saves");
    app.add_option("--content", o.contentDir,
                   "Folder of the content files (by default the content beside the executable, in "
                   "the installed data folder or in the working folder)");
    app.add_option("--speed", o.speed, "Scale of game time")
        ->check(CLI::Range(0.01, 1000.0))
        ->capture_default_str();
    app.add_option("--log", o.logFile, "Also write the debug log to this file");
    app.add_flag("--quiet", o.quiet,
                 "Write the debug log only to the --log file (without one, nowhere), so standard "
                 "output holds the report alone");
    auto* shot = app.add_option("--screenshot", o.screenshotFile,
                                "Windowed: save a PNG of the window, then exit");
    app.add_option("--after", o.screenshotAfter, "Seconds before the screenshot")
        ->needs(shot)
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
    for (CLI::Option* transfer : {exportSave, importSave}) {
        transfer->excludes(autoplay)->excludes("--print-prefs")->excludes(shot);
    }
    exportSave->excludes(importSave);
    app.add_flag("--report", o.report,
                 "After the races, print per ball its races, wins, fair share, top-three finishes, "
                 "lava losses and stuck kicks, a chi-square test of the wins against the fair "
                 "shares, the average race length, the money and the rank")
        ->needs(races);
    app.add_option("--record-audio", o.recordAudioFile,
                   "Record the game's sound into this .wav or .ogg file instead of playing it, in "
                   "game time (so headless too), with the start of every sound listed beside it "
                   "in a .cues.tsv file");
    app.add_flag("--debug-keys", o.debugKeys,
                 "For developers: Space starts a ranking climb at once (and saves it), and the "
                 "frame rate shows in the top corner");
    auto* reportJson = app.add_option("--report-json", o.reportJsonFile,
                                      "Write the race report as JSON to this file (with --races "
                                      "or --merge-reports)");
    auto* reportChart =
        app.add_option("--report-chart", o.reportChartFile,
                       "Draw each ball's wins against its fair share into this file, SVG or PNG "
                       "by its extension (with --races or --merge-reports)")
            ->check(
                [](const std::string& file) {
                    return ChartFormatOf(file) ? std::string()
                                               : "the chart's file must end in .svg or .png";
                },
                "FILE.svg|FILE.png");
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

    try {
        app.parse(argc, argv);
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
    // The check above admits only the names of policies.
    if (policy) o.autoplay = BotPolicyNamed(*policy).value_or(BotPolicy::Full);
    return parsed;
}
