#pragma once

#include <cstdint>
#include <string>

#include "platform/audio/AudioClip.h"

namespace audio {

// Which of the player's levels a voice answers to: the sound effects, or the music.
enum class Bus { Effects, Music };
inline constexpr int kBusCount = 2;

// What one audio source asks the output to play.
struct Voice {
    uint64_t sourceId = 0;   // unique per source for the life of the output
    std::string sourceName;  // the source's scene object, for records and log lines
    AudioClipRef clip;       // may be empty: such a voice plays nothing
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    Bus bus = Bus::Effects;
};

// Where sources play to: a device, a mixer feeding one, or a recorder. Every call comes from
// the engine's main thread; a backend that plays on an audio thread guards its own state.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Starts the voice from the beginning of its clip, replacing one of the same source.
    virtual void Play(const Voice& voice) = 0;
    // The volume, pitch or loop flag of a playing voice changed; its position stays.
    virtual void Update(const Voice& voice) = 0;
    virtual void Stop(const Voice& voice) = 0;
    // The listener's volume, which the game itself sets.
    virtual void SetMasterVolume(float volume) = 0;
    // What the player's levels leave of one bus, in [0, 1], on top of the listener's volume.
    virtual void SetBusGain(Bus bus, float gain) = 0;
    // Whether anything played reaches a listener or a file: a silent backend says no, so the
    // game can leave out the work of sounds that nobody hears.
    [[nodiscard]] virtual bool PlaysAloud() const { return true; }
};

}  // namespace audio
