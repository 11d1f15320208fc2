#include "platform/core/Log.h"

#include <algorithm>
#include <iostream>

namespace engine {

void ConsoleLogSink::Write(std::string_view line) { std::cout << line << '\n' << std::flush; }

FileLogSink::FileLogSink(const std::string& path) : out_(path, std::ios::app) {}

void FileLogSink::Write(std::string_view line) { out_ << line << '\n' << std::flush; }

int CaptureLogSink::Count(std::string_view line) const {
    return static_cast<int>(std::count(lines_.begin(), lines_.end(), line));
}

int CaptureLogSink::CountStartingWith(std::string_view prefix) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const std::string& l) {
        return std::string_view(l).substr(0, prefix.size()) == prefix;
    }));
}

void Log::Write(std::string_view line) {
    for (auto& sink : sinks_) sink->Write(line);
}

}  // namespace engine
