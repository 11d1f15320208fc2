/*
 * Builds a PublisherSdk around an in-memory sink and registers it as an engine service.
 */
#include "platform/sdk/RecordingEventSink.h"

#include <memory>

#include "platform/core/Engine.h"
#include "platform/sdk/PublisherSdk.h"

namespace sdk {

RecordingEventSink& InstallRecordingSdk(engine::Engine& engine) {
    auto sink = std::make_unique<RecordingEventSink>();
    // Taken before the move empties the pointer; handing over ownership leaves the object where it
    // is.
    RecordingEventSink& recorder = *sink;
    engine.AddService(std::make_unique<PublisherSdk>(engine.GetLog(), std::move(sink)));
    return recorder;
}

}  // namespace sdk
