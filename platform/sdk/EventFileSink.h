#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/sdk/EventSink.h"

namespace engine {
class Log;
}

namespace storage {
class DataFolder;
}

namespace sdk {

// The events file in the data folder, one event per line.
inline constexpr std::string_view kEventsFileName = "events.jsonl";

// Appends each event as one line to a file, creating it when missing. The file only ever
// grows by whole lines (a write the disk cuts short is taken back), so a reader takes it line
// by line; a line cut short by a killed process reads as bad JSON, which a reader skips, and
// the next event starts a line of its own. Only a regular file is written: a FIFO or a device
// in its place is named in one log line, and the events are not kept.
class EventFileSink final : public EventSink {
public:
    EventFileSink(std::filesystem::path file, engine::Log& log);
    // The events file of the data folder.
    EventFileSink(const storage::DataFolder& folder, engine::Log& log);

    void Append(std::string_view jsonLine) override;
    [[nodiscard]] const std::filesystem::path& File() const { return file_; }

private:
    void Fail(const std::string& why);

    std::filesystem::path file_;
    engine::Log& log_;
    // A folder that refuses the file is reported once, not at every race.
    bool reportedFailure_ = false;
};

}  // namespace sdk
