#pragma once

#include <cstdint>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"

namespace audio {

class AudioOutput;

// Plays one clip at a time through the engine's audio output. Whether it is still playing
// follows game time, so a test or a headless run sees the same answer a player would.
// A source that stops being active (or is destroyed) stops playing.
class AudioSource final : public engine::Behaviour {
public:
    // A new clip stops the old one.
    void SetClip(AudioClipRef clip);
    [[nodiscard]] const AudioClipRef& Clip() const { return clip_; }
    // Clamped to [0, 1].
    void SetVolume(float volume);
    [[nodiscard]] float Volume() const { return volume_; }
    // Playback rate, 1 for the clip as made; below 0 (or NaN) counts as 0, which holds still.
    void SetPitch(float pitch);
    [[nodiscard]] float Pitch() const { return pitch_; }
    void SetLoop(bool loop);
    [[nodiscard]] bool Loop() const { return loop_; }
    // The player's level it answers to; takes effect at the next Play.
    void SetBus(Bus bus) { bus_ = bus; }
    [[nodiscard]] Bus GetBus() const { return bus_; }

    // Starts the clip from its beginning, also when it is already playing.
    void Play();
    void Stop();
    [[nodiscard]] bool IsPlaying() const;

protected:
    void OnDisable() override { Stop(); }

private:
    [[nodiscard]] AudioOutput* Output();
    [[nodiscard]] Voice MakeVoice() const;
    // How far into the clip playback has come, in clip seconds (past its length when looping).
    [[nodiscard]] double Playhead() const;
    // Folds the time played so far into the playhead before the rate or loop changes.
    void MarkPlayhead();
    void SendUpdate();

    AudioClipRef clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    Bus bus_ = Bus::Effects;

    bool playing_ = false;
    double playhead_ = 0.0;
    int64_t markTick_ = 0;
    uint64_t sourceId_ = 0;
    bool reportedNoOutput_ = false;
};

}  // namespace audio
