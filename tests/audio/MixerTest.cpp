/*
 * Checks the samples Mixer produces from voices with known clips. Play adds or restarts a voice,
 * Update and Stop address it by its id, and Mix advances the voices, applies volume, bus gain and
 * master, and cuts the sum to full scale. Playback position lives on in the mixer between Mix
 * calls, so the order of calls within a test matters. Most clips run at 1000 samples a second and
 * are mixed at that rate, so one output sample is one clip sample.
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

// The id stands for the sound source. Clip may be null when the voice only serves to name a source
// for Stop or Update.
Voice VoiceOf(uint64_t id, audio::AudioClipRef clip, float volume = 1.0f, float pitch = 1.0f,
              bool loop = false, audio::Bus bus = audio::Bus::Effects) {
    return Voice{id, "source", std::move(clip), volume, pitch, loop, bus};
}

std::shared_ptr<AudioClip> Level(float value, size_t count = 1000) {
    return std::make_shared<AudioClip>(AudioClip{"level", 1000, std::vector<float>(count, value)});
}

}  // namespace

TEST(Mixer, ScalesByVolumeAndMasterIntoEveryChannel) {
    Mixer mixer;
    mixer.SetMasterVolume(0.5f);
    mixer.Play(VoiceOf(1, Ramp(10), 0.5f));
    // Filled with a value no mix would give, so a sample left unwritten or merely added to would
    // show.
    std::vector<float> out(2 * 4, -9.0f);
    mixer.Mix(out, 2, 1000);
    // Sample i is i / 100, times 0.5 volume, times 0.5 master: sample 1 gives 0.0025, the same in
    // both channels.
    EXPECT_EQ(out,
              (std::vector<float>{0.0f, 0.0f, 0.0025f, 0.0025f, 0.005f, 0.005f, 0.0075f, 0.0075f}));
}

TEST(Mixer, PitchAndRateChangeTheStepWithInterpolation) {
    Mixer mixer;
    mixer.Play(
        VoiceOf(1, Ramp(10, 500), 1.0f, 0.5f));  // half rate, then half pitch: a quarter step
    std::vector<float> out(3);
    mixer.Mix(out, 1, 1000);
    // The step is 500 / 1000 times 0.5, a quarter sample, so output 1 lies a quarter of the way
    // from 0 to 0.01.
    EXPECT_FLOAT_EQ(out[1], 0.0025f);
    EXPECT_FLOAT_EQ(out[2], 0.005f);
}

TEST(Mixer, NonLoopingVoiceEndsAtClipEndWhileLoopWrapsAround) {
    Mixer mixer;
    mixer.Play(VoiceOf(1, Ramp(10), 1.0f, 2.0f));
    std::vector<float> out(8);
    mixer.Mix(out, 1, 1000);
    // At pitch 2 the outputs read samples 0, 2, 4, 6 and 8; the sixth would need sample 10, past
    // the end of the clip.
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
    // The first mix used up samples 0 to 4, so without a restart this would read 0.05.
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_FLOAT_EQ(out[1], 0.01f);

    mixer.Play(VoiceOf(2, loud));
    mixer.Play(VoiceOf(3, loud));
    mixer.Mix(out, 1, 1000);
    // Two voices at 0.8 sum to at least 1.6, which is cut to 1.
    EXPECT_EQ(out[0], 1.0f);

    mixer.Stop(VoiceOf(2, loud));
    mixer.Stop(VoiceOf(3, loud));
    mixer.Stop(VoiceOf(1, nullptr));
    mixer.Mix(out, 1, 1000);
    // Stopped voices are gone from the very next mix, with no fading tail, and a null clip is
    // enough to stop one.
    EXPECT_EQ(out, std::vector<float>(5, 0.0f));
    EXPECT_EQ(mixer.PlayingCount(), 0u);
}

TEST(Mixer, EachVoiceAnswersToTheGainOfItsOwnBus) {
    Mixer mixer;
    mixer.SetBusGain(audio::Bus::Music, 0.25f);
    mixer.Play(VoiceOf(1, Level(0.4f), 1.0f, 1.0f, true, audio::Bus::Effects));
    mixer.Play(VoiceOf(2, Level(0.4f), 1.0f, 1.0f, true, audio::Bus::Music));
    std::vector<float> out(1);
    mixer.Mix(out, 1, 1000);
    EXPECT_FLOAT_EQ(out[0], 0.4f + 0.1f);

    mixer.Stop(VoiceOf(1, nullptr));
    mixer.SetBusGain(audio::Bus::Music, 0.0f);
    // 20 ms at this rate, twice the 10 ms glide, so the last sample is past the change of gain.
    std::vector<float> later(20);
    mixer.Mix(later, 1, 1000);
    EXPECT_EQ(later.back(), 0.0f) << "a muted bus falls silent";
}

TEST(Mixer, AChangeOfLevelGlidesThereInsteadOfStepping) {
    Mixer mixer;
    const size_t glide = static_cast<size_t>(Mixer::kGlideSeconds * 48000.0);  // 480 samples
    mixer.Play(VoiceOf(1, Level(1.0f, 48000), 0.0f, 1.0f, true));
    // The null clip here leaves the playing one in place; only the level changes, from 0 to 1.
    mixer.Update(VoiceOf(1, nullptr, 1.0f, 1.0f, true));
    std::vector<float> out(2 * glide);
    mixer.Mix(out, 1, 48000);
    // Spread over 480 samples, a rise of 1 is about 0.0021 per sample; a sudden jump would break
    // this at once.
    for (size_t i = 1; i < glide; ++i) ASSERT_LE(out[i] - out[i - 1], 1.0f / glide + 1e-6f) << i;
    EXPECT_NEAR(out[glide / 2], 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(out[glide + 1], 1.0f);
    EXPECT_FLOAT_EQ(out.back(), 1.0f);
}

TEST(Mixer, PeakMeterReadsTheSumBeforeItIsCutAndCountsTheCutSamples) {
    Mixer mixer;
    mixer.Play(VoiceOf(1, Level(0.3f, 4)));
    std::vector<float> out(4);
    mixer.Mix(out, 1, 1000);
    EXPECT_FLOAT_EQ(mixer.Peak(), 0.3f);
    EXPECT_EQ(mixer.ClippedSamples(), 0u);

    mixer.Play(VoiceOf(2, Level(0.7f, 3)));
    mixer.Play(VoiceOf(3, Level(0.7f, 3)));
    mixer.Mix(out, 1, 1000);
    // The 4-sample voice ended with the first mix, so only the two at 0.7 add up. Their clips last
    // 3 samples, hence 3 cut samples out of 4.
    EXPECT_FLOAT_EQ(mixer.Peak(), 1.4f);
    EXPECT_EQ(mixer.ClippedSamples(), 3u);
    EXPECT_EQ(out[0], 1.0f);
}
