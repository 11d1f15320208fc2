#pragma once

#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace engine {
class Engine;
}

namespace audio {

// Plays nothing and remembers every start and stop, for tests and headless runs.
class RecordingAudioBackend final : public AudioBackend {
public:
    enum class Kind { Play, Stop };
    struct Event {
        Kind kind;
        std::string source;
        std::string clip;  // empty when the source had no clip
        float volume;
        float pitch;
        bool loop;
    };

    void Play(const Voice& voice) override { Record(Kind::Play, voice); }
    void Update(const Voice&) override {}
    void Stop(const Voice& voice) override { Record(Kind::Stop, voice); }
    void SetMasterVolume(float volume) override { masterVolume_ = volume; }

    [[nodiscard]] const std::vector<Event>& Events() const { return events_; }
    // Only the starts, in order.
    [[nodiscard]] std::vector<Event> Plays() const;
    [[nodiscard]] float MasterVolume() const { return masterVolume_; }
    void Clear() { events_.clear(); }

private:
    void Record(Kind kind, const Voice& voice);

    std::vector<Event> events_;
    float masterVolume_ = 1.0f;
};

// Installs an audio output that records into a new backend, and returns that backend.
RecordingAudioBackend& InstallRecordingAudio(engine::Engine& engine);

}  // namespace audio
