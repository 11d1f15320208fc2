/*
 * Turns calls on a voice into a list of events, each with its own copy of the names and settings,
 * so later changes to the voice leave the record as it was.
 */
#include "platform/audio/RecordingAudioBackend.h"

#include <memory>

#include "platform/audio/AudioOutput.h"
#include "platform/core/Engine.h"

namespace audio {

void RecordingAudioBackend::Record(Kind kind, const Voice& voice) {
    events_.push_back({kind, voice.sourceName, voice.clip ? voice.clip->name : std::string(),
                       voice.volume, voice.pitch, voice.loop, voice.bus});
}

std::vector<RecordingAudioBackend::Event> RecordingAudioBackend::Plays() const {
    std::vector<Event> plays;
    for (const Event& e : events_)
        if (e.kind == Kind::Play) plays.push_back(e);
    return plays;
}

RecordingAudioBackend& InstallRecordingAudio(engine::Engine& engine) {
    auto backend = std::make_unique<RecordingAudioBackend>();
    // Taken before the pointer is moved away; the move changes the owner, not the recorder's
    // address.
    RecordingAudioBackend& recorder = *backend;
    engine.AddService(std::make_unique<AudioOutput>(std::move(backend)));
    return recorder;
}

}  // namespace audio
