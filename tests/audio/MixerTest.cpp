/*
 * Plays short clips through Mixer and reads the mixed buffer to tell where each voice was and how
 * loud. Play adds a voice under its id, and Mix fills an interleaved buffer for the given channel
 * count and output rate and moves the voices on. Positions carry over from one Mix to the next, so
 * the order of calls within a test matters.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/audio/Mixer.h"

using audio::AudioClip;
using audio::Mixer;
using audio::Voice;

namespace {

// A clip whose sample i is i / 100, so a mixed value tells where playback was.
std::shared_ptr<AudioClip> Ramp(size_t count, int rate = 1000) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = "ramp";
    clip->sampleRate = rate;
    for (size_t i = 0; i < count; ++i) clip->samples.push_back(static_cast<float>(i) / 100.0f);
    return clip;
}

Voice VoiceOf(uint64_t id, audio::AudioClipRef clip, float volume = 1.0f, float pitch = 1.0f,
              bool loop = false) {
    return Voice{id, "source", std::move(clip), volume, pitch, loop};
}

}  // namespace

TEST(Mixer, ScalesByVolumeAndMasterIntoEveryChannel) {
    Mixer mixer;
    mixer.SetMasterVolume(0.5f);
    mixer.Play(VoiceOf(1, Ramp(10), 0.5f));
    // The filler of -9 would show up if Mix added to the buffer instead of overwriting it.
    std::vector<float> out(2 * 4, -9.0f);
    mixer.Mix(out, 2, 1000);
    EXPECT_EQ(out,
              (std::vector<float>{0.0f, 0.0f, 0.0025f, 0.0025f, 0.005f, 0.005f, 0.0075f, 0.0075f}));
}

TEST(Mixer, PitchAndRateChangeTheStepWithInterpolation) {
    Mixer mixer;
    mixer.Play(
        VoiceOf(1, Ramp(10, 500), 1.0f, 0.5f));  // half rate, then half pitch: a quarter step
    // The step is 500 / 1000 * 0.5 = 0.25, so out[1] lies a quarter of the way from 0 to 0.01.
    std::vector<float> out(3);
    mixer.Mix(out, 1, 1000);
    EXPECT_FLOAT_EQ(out[1], 0.0025f);
    EXPECT_FLOAT_EQ(out[2], 0.005f);
}

TEST(Mixer, NonLoopingVoiceEndsAtClipEndWhileLoopWrapsAround) {
    Mixer mixer;
    mixer.Play(VoiceOf(1, Ramp(10), 1.0f, 2.0f));
    std::vector<float> out(8);
    mixer.Mix(out, 1, 1000);
    // Pitch 2 reads samples 0, 2, 4, 6 and 8; the next position, 10, is past the end, which gives
    // silence and drops the voice.
    EXPECT_FLOAT_EQ(out[4], 0.08f);
    EXPECT_EQ(out[5], 0.0f);
    EXPECT_EQ(mixer.PlayingCount(), 0u);

    mixer.Play(VoiceOf(2, Ramp(4), 1.0f, 1.0f, true));
    std::vector<float> looped(6);
    mixer.Mix(looped, 1, 1000);
    EXPECT_EQ(looped, (std::vector<float>{0.0f, 0.01f, 0.02f, 0.03f, 0.0f, 0.01f}));
    EXPECT_EQ(mixer.PlayingCount(), 1u);
}

TEST(Mixer, PlayRestartsStopSilencesAndLoudSumsClip) {
    Mixer mixer;
    auto loud = std::make_shared<AudioClip>(AudioClip{"loud", 1000, std::vector<float>(100, 0.8f)});
    mixer.Play(VoiceOf(1, Ramp(100)));
    std::vector<float> out(5);
    mixer.Mix(out, 1, 1000);
    mixer.Play(VoiceOf(1, Ramp(100)));  // same source: from the start again
    mixer.Mix(out, 1, 1000);
    // Without the restart this would be sample 5 of the ramp, 0.05.
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_FLOAT_EQ(out[1], 0.01f);

    mixer.Play(VoiceOf(2, loud));
    mixer.Play(VoiceOf(3, loud));
    mixer.Mix(out, 1, 1000);
    // The sum is 0.8 + 0.8 + 0.05 from the ramp still playing, held to 1.
    EXPECT_EQ(out[0], 1.0f);

    mixer.Stop(VoiceOf(2, loud));
    mixer.Stop(VoiceOf(3, loud));
    // The id alone finds the voice to stop, so a null clip will do.
    mixer.Stop(VoiceOf(1, nullptr));
    mixer.Mix(out, 1, 1000);
    EXPECT_EQ(out, std::vector<float>(5, 0.0f));
    EXPECT_EQ(mixer.PlayingCount(), 0u);
}
