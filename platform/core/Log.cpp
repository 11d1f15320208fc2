/*
 * Passes each log line to the sinks in the order they were added, and keeps a process-wide list of
 * live logs so that exit and terminate can flush them all. A log joins the list when built and
 * leaves it when destroyed. The mutex guards that list; Write and a log's own Flush take no lock.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <mutex>

namespace engine {

namespace {

// Every live log, for FlushAllLogs.
struct LiveLogs {
    std::mutex mutex;
    std::vector<Log*> logs;
};

LiveLogs& Live() {
    // Never destroyed: a log may still flush from an exit handler after static destruction.
    static LiveLogs* live = new LiveLogs;
    return *live;
}

std::terminate_handler previousTerminate = nullptr;

[[noreturn]] void FlushThenTerminate() {
    FlushAllLogs();
    if (previousTerminate) previousTerminate();
    std::abort();
}

void InstallProcessHooksOnce() {
    // The static's initializer runs once per process, however many logs are made; a second run
    // would store FlushThenTerminate as its own predecessor and make it call itself endlessly.
    static const bool installed = [] {
        std::atexit(FlushAllLogs);
        previousTerminate = std::set_terminate(FlushThenTerminate);
        return true;
    }();
    (void)installed;
}

}  // namespace

void FlushAllLogs() {
    LiveLogs& live = Live();
    std::lock_guard lock(live.mutex);
    for (Log* log : live.logs) log->Flush();
}

ConsoleLogSink::~ConsoleLogSink() { Flush(); }

void ConsoleLogSink::Write(std::string_view line) { std::cout << line << '\n'; }

void ConsoleLogSink::Flush() { std::cout.flush(); }

FileLogSink::FileLogSink(const std::string& path) : out_(path, std::ios::app) {}

void FileLogSink::Write(std::string_view line) { out_ << line << '\n'; }

void FileLogSink::Flush() { out_.flush(); }

int CaptureLogSink::Count(std::string_view line) const {
    return static_cast<int>(std::count(lines_.begin(), lines_.end(), line));
}

int CaptureLogSink::CountStartingWith(std::string_view prefix) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const std::string& l) {
        // substr stops at the line's end, so a line shorter than the prefix just fails to match.
        return std::string_view(l).substr(0, prefix.size()) == prefix;
    }));
}

Log::Log() {
    InstallProcessHooksOnce();
    LiveLogs& live = Live();
    std::lock_guard lock(live.mutex);
    live.logs.push_back(this);
}

Log::~Log() {
    {
        LiveLogs& live = Live();
        std::lock_guard lock(live.mutex);
        // Leaves the list before the sinks go, so FlushAllLogs can't find a half-destroyed log.
        std::erase(live.logs, this);
    }
    Flush();
}

void Log::Write(std::string_view line) {
    for (auto& sink : sinks_) sink->Write(line);
}

void Log::Flush() {
    for (auto& sink : sinks_) sink->Flush();
}

}  // namespace engine
