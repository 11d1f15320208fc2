#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <iostream>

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
    app.add_option("--seed", o.seed, "Seed of the shared random generator");
    app.add_option("--data-dir", o.dataDir, "Folder of the saves");
    app.add_option("--content", o.contentDir, "Folder of the content files")->capture_default_str();
    app.add_option("--speed", o.speed, "Scale of game time")
        ->check(CLI::Range(0.01, 1000.0))
        ->capture_default_str();
    app.add_option("--log", o.logFile, "Also write the debug log to this file");
    auto* shot = app.add_option("--screenshot", o.screenshotFile,
                                "Windowed: save a PNG of the window, then exit");
    app.add_option("--after", o.screenshotAfter, "Seconds before the screenshot")
        ->needs(shot)
        ->capture_default_str();
    app.add_flag("--print-prefs", o.printPrefs,
                 "Print every key of the preference store with its value, then exit");
    app.add_flag("--report", o.report,
                 "After the races, print per ball its races, wins, top-three finishes, lava losses "
                 "and stuck kicks, the average race length, the money and the rank")
        ->needs(races);
    app.add_option("--replay", o.replayFile,
                   "Play a race recording (race-NN.replay in the data folder) and exit; headless, "
                   "print its finishing order")
        ->excludes(autoplay);
    app.add_flag("--debug-keys", o.debugKeys,
                 "For developers: Space starts a ranking climb at once (and saves it), and the "
                 "frame rate shows in the top corner");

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
    // The check above admits only the names of policies.
    if (policy) o.autoplay = BotPolicyNamed(*policy).value_or(BotPolicy::Full);
    return parsed;
}
