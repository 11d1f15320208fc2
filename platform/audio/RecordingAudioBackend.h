#pragma once

#include <array>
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
        Bus bus;
    };

    void Play(const Voice& voice) override { Record(Kind::Play, voice); }
    void Update(const Voice&) override {}
    void Stop(const Voice& voice) override { Record(Kind::Stop, voice); }
    void SetMasterVolume(float volume) override { masterVolume_ = volume; }
    void SetBusGain(Bus bus, float gain) override { busGains_[static_cast<size_t>(bus)] = gain; }

    [[nodiscard]] const std::vector<Event>& Events() const { return events_; }
    // Only the starts, in order.
    [[nodiscard]] std::vector<Event> Plays() const;
    [[nodiscard]] float MasterVolume() const { return masterVolume_; }
    [[nodiscard]] float BusGain(Bus bus) const { return busGains_[static_cast<size_t>(bus)]; }
    void Clear() { events_.clear(); }

private:
    void Record(Kind kind, const Voice& voice);

    std::vector<Event> events_;
    float masterVolume_ = 1.0f;
    std::array<float, kBusCount> busGains_{1.0f, 1.0f};
};

// Installs an audio output that records into a new backend, and returns that backend.
RecordingAudioBackend& InstallRecordingAudio(engine::Engine& engine);

}  // namespace audio
