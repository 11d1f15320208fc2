#pragma once

#include <filesystem>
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
// grows by whole lines, so a reader takes it line by line; a line cut short by a killed process
// is the last one and reads as bad JSON, which a reader skips.
class EventFileSink final : public EventSink {
public:
    EventFileSink(std::filesystem::path file, engine::Log& log);
    // The events file of the data folder.
    EventFileSink(const storage::DataFolder& folder, engine::Log& log);

    void Append(std::string_view jsonLine) override;
    [[nodiscard]] const std::filesystem::path& File() const { return file_; }

private:
    std::filesystem::path file_;
    engine::Log& log_;
    // A folder that refuses the file is reported once, not at every race.
    bool reportedFailure_ = false;
};

}  // namespace sdk
