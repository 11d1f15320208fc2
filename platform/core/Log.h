#pragma once

#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Where debug-log lines go. A line is written as given, with nothing added before or after,
// so the game's own lines stay comparable line for line. A sink may hold lines back until it
// is flushed.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(std::string_view line) = 0;
    // Hands every line held back to the console or the file.
    virtual void Flush() {}
};

// Standard output, through std::cout, so its lines keep their order with everything else the
// program prints there (and anything written to std::cerr sends them out first).
class ConsoleLogSink final : public LogSink {
public:
    ~ConsoleLogSink() override;
    void Write(std::string_view line) override;
    void Flush() override;
};

class FileLogSink final : public LogSink {
public:
    explicit FileLogSink(const std::string& path);
    [[nodiscard]] bool IsOpen() const { return out_.is_open(); }
    void Write(std::string_view line) override;
    void Flush() override;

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

// The debug log. Its sinks hold lines back, since a flush per line was the larger part of a
// busy frame (a race start at 1,000 balls writes some 2,000 lines): the engine flushes its log
// at the end of every frame, a log flushes when it is destroyed, and every live log is flushed
// when the process exits or aborts (FlushAllLogs).
class Log {
public:
    Log();
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    void Write(std::string_view line);
    void Flush();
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

// Flushes every live log of the process: for the ways out that skip the logs' own flushes
// (an abort on a missing wire, std::terminate, std::exit). Registered with std::atexit and
// as the terminate handler when the first log is made.
void FlushAllLogs();

}  // namespace engine
