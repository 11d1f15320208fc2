#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/sdk/EventSink.h"

namespace engine {
class Engine;
}

namespace sdk {

// Keeps the event lines in memory, for tests that need the SDK but no files.
class RecordingEventSink final : public EventSink {
public:
    void Append(std::string_view jsonLine) override { lines_.emplace_back(jsonLine); }
    [[nodiscard]] const std::vector<std::string>& Lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
};

// Installs the publisher SDK over a new in-memory sink, and returns the sink.
RecordingEventSink& InstallRecordingSdk(engine::Engine& engine);

}  // namespace sdk
