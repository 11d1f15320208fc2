#pragma once

#include <memory>

#include "platform/sdk/EventSink.h"

namespace engine {
class Log;
}

namespace sdk {

// The publisher's game-services SDK, as an engine service: engine.Service<sdk::PublisherSdk>().
// Each call writes one "[sdk] " log line and hands one JSON line to the event sink.
class PublisherSdk {
public:
    PublisherSdk(engine::Log& log, std::unique_ptr<EventSink> sink);

    void GameStarted(int level);
    void GameFinished(bool levelComplete, int score);

private:
    engine::Log& log_;
    std::unique_ptr<EventSink> sink_;
};

}  // namespace sdk
