#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "platform/audio/AudioBackend.h"

namespace audio {

// The engine's audio service: the master listener volume, the player's own levels, and the
// backend that every audio source plays through. Install one with engine.AddService; sources
// find it themselves.
//
// Two kinds of level multiply: the listener volume belongs to the game (a scene's sound player
// sets it as it is made), while the player's volume, the per-bus volumes and the mutes belong
// to the player (a settings panel), and no scene changes them.
class AudioOutput {
public:
    explicit AudioOutput(std::unique_ptr<AudioBackend> backend);

    // Clamped to [0, 1]; scales every source.
    void SetMasterVolume(float volume);
    [[nodiscard]] float MasterVolume() const { return masterVolume_; }

    // The player's overall volume, clamped to [0, 1]; and all sound off or on again.
    void SetPlayerVolume(float volume);
    [[nodiscard]] float PlayerVolume() const { return playerVolume_; }
    void SetMuted(bool muted);
    [[nodiscard]] bool Muted() const { return muted_; }
    // One bus's own volume, clamped to [0, 1], and that bus off or on again.
    void SetBusVolume(Bus bus, float volume);
    [[nodiscard]] float BusVolume(Bus bus) const;
    void SetBusMuted(Bus bus, bool muted);
    [[nodiscard]] bool BusMuted(Bus bus) const;
    // The game holds a bus silent for a while (a paused race's effects), whatever the player's
    // levels say, and gives it back as the player left it.
    void SetBusHeld(Bus bus, bool held);
    [[nodiscard]] bool BusHeld(Bus bus) const;
    // What the player's levels leave of the bus: 0 when it or all sound is muted, or it is held.
    [[nodiscard]] float BusGain(Bus bus) const;

    // Whether its backend plays to anyone (see AudioBackend::PlaysAloud).
    [[nodiscard]] bool PlaysAloud() const { return backend_->PlaysAloud(); }
    // Whether the bus can be heard now: it plays aloud and the levels leave the bus some volume.
    [[nodiscard]] bool Heard(Bus bus) const { return PlaysAloud() && BusGain(bus) > 0.0f; }

    [[nodiscard]] uint64_t NewSourceId() { return nextSourceId_++; }
    [[nodiscard]] AudioBackend& Backend() { return *backend_; }

private:
    struct BusLevel {
        float volume = 1.0f;
        bool muted = false;
        bool held = false;
    };

    void SendBusGains();

    std::unique_ptr<AudioBackend> backend_;
    float masterVolume_ = 1.0f;
    float playerVolume_ = 1.0f;
    bool muted_ = false;
    std::array<BusLevel, kBusCount> buses_{};
    uint64_t nextSourceId_ = 1;
};

}  // namespace audio
