#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/storage/Result.h"
#include "replay/RaceRecording.h"

struct GameContent;
struct LaunchOptions;

// A recording given on the command line (--replay FILE), played in the level scene it was
// recorded in, watch-only. The game runs on a data folder of its own, made for the run and
// removed after it, so the player's saves are never opened. In the window it plays and closes;
// headless it prints the finishing order (and when the photo finish plays) once it has played.
class ReplayRun {
public:
    // The recording read and checked through, or the one line that says why it cannot be
    // played: unreadable, damaged, or of a level the content does not have.
    [[nodiscard]] static storage::Result<std::shared_ptr<const RaceRecording>> Read(
        const std::string& file, const GameContent& content);

    // The text a headless run prints once the replay has played: the finishers in the order
    // it showed them (positions in the recording's balls), then the balls lost in lava, and
    // when, in seconds of the replay at 1x, its slow motion plays.
    [[nodiscard]] static std::string FinishingOrder(const RaceRecording& recording,
                                                    const std::vector<int>& finishers);

    // Plays the recording as the options say, on the content read from `contentFolder`; the
    // process's exit code.
    static int Run(const LaunchOptions& options, const std::filesystem::path& contentFolder,
                   const GameContent& content, std::shared_ptr<const RaceRecording> recording);
};
