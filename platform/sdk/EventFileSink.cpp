#include "platform/sdk/EventFileSink.h"

#include <fstream>
#include <string>

#include "platform/core/Log.h"
#include "platform/storage/DataFolder.h"

namespace sdk {

EventFileSink::EventFileSink(std::filesystem::path file, engine::Log& log)
    : file_(std::move(file)), log_(log) {}

EventFileSink::EventFileSink(const storage::DataFolder& folder, engine::Log& log)
    : EventFileSink(std::filesystem::path(folder.Join(kEventsFileName)), log) {}

void EventFileSink::Append(std::string_view jsonLine) {
    std::string line(jsonLine);
    line += '\n';
    // Opened for each event: the game sends two a race, and a file removed meanwhile comes back.
    std::ofstream out(file_, std::ios::app | std::ios::binary);
    if (out) out.write(line.data(), static_cast<std::streamsize>(line.size()));
    if (out) out.flush();
    if (!out) {
        if (!reportedFailure_)
            log_.Write("[sdk] cannot append to " + file_.string() + ": events are not kept");
        reportedFailure_ = true;
        return;
    }
    reportedFailure_ = false;
}

}  // namespace sdk
