#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>

#include "app/CommandLine.h"
#include "platform/core/Log.h"
#include "platform/storage/DataFolderPath.h"
#include "platform/storage/Saves.h"

int main(int argc, char** argv) {
    const ParsedCommandLine command = ParseCommandLine(argc, argv);
    if (command.exitCode) return *command.exitCode;
    const LaunchOptions& options = command.options;

    engine::Log log;
    log.AddSink(std::make_unique<engine::ConsoleLogSink>());
    if (options.logFile) {
        auto& file = log.AddSink(std::make_unique<engine::FileLogSink>(*options.logFile));
        if (!file.IsOpen()) {
            std::cerr << "error: cannot write the log file " << *options.logFile << "\n";
            return 1;
        }
    }

    const auto folderPath = storage::ResolveDataFolderPath(options.dataDir, storage::ProcessEnvironment);
    if (!folderPath) {
        std::cerr << "error: " << folderPath.ErrorMessage() << "\n";
        return 1;
    }
    auto saves = storage::Saves::Open(*folderPath, log);
    if (!saves) {
        std::cerr << "error: " << saves.ErrorMessage() << "\n";
        return 1;
    }

    // The game's scenes are built from the content folder; this build carries none yet.
    std::cerr << "error: no scenes in this build: the content and the runners are not part of it yet\n";
    return 1;
}
