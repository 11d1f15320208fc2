#pragma once

#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Where debug-log lines go. A line is written as given, with nothing added before or after,
// so the game's own lines stay comparable line for line.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(std::string_view line) = 0;
};

class ConsoleLogSink final : public LogSink {
public:
    void Write(std::string_view line) override;
};

class FileLogSink final : public LogSink {
public:
    explicit FileLogSink(const std::string& path);
    [[nodiscard]] bool IsOpen() const { return out_.is_open(); }
    void Write(std::string_view line) override;

private:
    std::ofstream out_;
};

// Keeps every line in memory, for tests and for the bot player to read back.
class CaptureLogSink final : public LogSink {
public:
    void Write(std::string_view line) override { lines_.emplace_back(line); }
    [[nodiscard]] const std::vector<std::string>& Lines() const { return lines_; }
    [[nodiscard]] int Count(std::string_view line) const;
    [[nodiscard]] bool Contains(std::string_view line) const { return Count(line) > 0; }
    [[nodiscard]] int CountStartingWith(std::string_view prefix) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
};

class Log {
public:
    void Write(std::string_view line);
    // Returns the sink so a caller can keep a typed reference to it (a capture, say).
    template <class Sink>
    Sink& AddSink(std::unique_ptr<Sink> sink) {
        Sink& ref = *sink;
        sinks_.push_back(std::move(sink));
        return ref;
    }
    void ClearSinks() { sinks_.clear(); }

private:
    std::vector<std::unique_ptr<LogSink>> sinks_;
};

}  // namespace engine
