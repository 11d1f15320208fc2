/*
 * Reports the start and the end of a game twice: as a readable log line, then as a JSON object
 * handed to the sink this class owns. The log line comes first, so it is written whatever becomes
 * of the event.
 */
#include "platform/sdk/PublisherSdk.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/storage/Fields.h"
#include "platform/storage/Json.h"

namespace sdk {

PublisherSdk::PublisherSdk(engine::Log& log, std::unique_ptr<EventSink> sink)
    : log_(log), sink_(std::move(sink)) {}

void PublisherSdk::GameStarted(int level) {
    log_.Write("[sdk] game started: level " + std::to_string(level));
    storage::Document event = storage::Document::object();
    event["event"] = "gameStarted";
    event["level"] = level;
    // Without a sink the event is dropped and the log line is the only trace of it.
    if (sink_) sink_->Append(storage::WriteText(event));
}

void PublisherSdk::GameFinished(bool levelComplete, int score) {
    log_.Write(std::string("[sdk] game finished: level complete ") +
               (levelComplete ? "true" : "false") + ", score " + std::to_string(score));
    storage::Document event = storage::Document::object();
    event["event"] = "gameFinished";
    event["levelComplete"] = levelComplete;
    event["score"] = score;
    if (sink_) sink_->Append(storage::WriteText(event));
}

}  // namespace sdk
