/*
 * Checks when a sound source starts, ends and refuses to play, with a recording backend in place
 * of real sound. Playing time runs on game time, so the tests step frames and ask whether the
 * source still plays, and read the recorded events for what reached the backend. The last two
 * tests cover a source without any output and the limits of the master volume.
 */
#include <gtest/gtest.h>

#include <memory>

#include "TestEngine.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/RecordingAudioBackend.h"

using audio::AudioSource;
using audio::RecordingAudioBackend;
using Kind = audio::RecordingAudioBackend::Kind;

namespace {

// A half-second clip: 30 headless frames.
audio::AudioClipRef HalfSecondClip() {
    auto clip = std::make_shared<audio::AudioClip>();
    clip->name = "chime";
    // The clip keeps its default format, in which 22050 samples last half a second.
    clip->samples.assign(22050, 0.1f);
    return clip;
}

// Members are built from top to bottom: the engine first, then the recorder and the object in it,
// then the source on that object. The recorder is installed before any sound plays, so no event is
// missed.
struct SourceFixture : ::testing::Test {
    TestEngine t;
    RecordingAudioBackend& recorder = audio::InstallRecordingAudio(t.engine);
    engine::SceneObject& speaker = t.engine.CreateObject("Speaker");
    AudioSource& source = speaker.AddComponent<AudioSource>();

    SourceFixture() { source.SetClip(HalfSecondClip()); }
};

}  // namespace

TEST_F(SourceFixture, PlayRecordsTheSettingsAndRestartsFromTheBeginning) {
    source.SetVolume(0.4f);
    source.SetPitch(1.2f);
    source.Play();
    t.runner.StepFrames(10);
    source.SetVolume(1.7f);  // clamped
    // Played again while still sounding: this records a second Play with no Stop between them.
    source.Play();

    const auto& events = recorder.Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, Kind::Play);
    EXPECT_EQ(events[0].source, "Speaker");
    EXPECT_EQ(events[0].clip, "chime");
    EXPECT_EQ(events[0].volume, 0.4f);
    EXPECT_EQ(events[0].pitch, 1.2f);
    EXPECT_EQ(events[1].kind, Kind::Play);
    EXPECT_EQ(events[1].volume, 1.0f);
    // The restart plays the whole clip again: 0.5 s at pitch 1.2 from the second Play.
    t.runner.StepFrames(24);
    // 0.5 s / 1.2 is 25 frames, so the source still plays after 24. Had it gone on from the first
    // Play, with 10 frames used, it would have ended after 15.
    EXPECT_TRUE(source.IsPlaying());
    t.runner.StepFrames(1);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(SourceFixture, PlayingTimeFollowsGameTimeAndPitchUnlessLooping) {
    source.Play();
    t.runner.StepFrames(29);
    EXPECT_TRUE(source.IsPlaying());
    t.runner.StepFrame();
    EXPECT_FALSE(source.IsPlaying());

    source.Play();
    t.runner.StepFrames(10);
    source.SetPitch(2.0f);  // 1/3 of the clip played; the rest takes 10 more frames at double rate
    t.runner.StepFrames(9);
    EXPECT_TRUE(source.IsPlaying());
    t.runner.StepFrame();
    EXPECT_FALSE(source.IsPlaying());

    source.SetLoop(true);
    source.Play();
    // The pitch is still 2 here, so 3 s run through the half-second clip 12 times; only looping
    // keeps the source playing.
    t.runner.StepSeconds(3.0);
    EXPECT_TRUE(source.IsPlaying());
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(recorder.Events().back().kind, Kind::Stop);
    EXPECT_TRUE(recorder.Events().back().loop);
}

TEST_F(SourceFixture, AnInactiveSourceStopsAndRefusesToPlay) {
    // A looping clip does not run out, so the stop below can only come from the deactivation.
    source.SetLoop(true);
    source.Play();
    speaker.SetActive(false);
    EXPECT_FALSE(source.IsPlaying());
    ASSERT_EQ(recorder.Events().size(), 2u);
    EXPECT_EQ(recorder.Events()[1].kind, Kind::Stop);

    source.Play();
    // The refused Play leaves a log line but no event, so the count stays at the first Play and
    // its Stop.
    EXPECT_EQ(recorder.Events().size(), 2u);
    EXPECT_TRUE(t.log.Contains("[audio] Speaker is not active: sound not played"));

    speaker.SetActive(true);
    source.Play();
    t.engine.Destroy(speaker);  // leaves the world at once, like every other presence
    EXPECT_EQ(recorder.Events().back().kind, Kind::Stop);
}

// Uses its own engine rather than the fixture, whose recorder would count as an output. The source
// still keeps its playing state, and the second Play adds no further log line.
TEST(AudioSource, PlaysSilentlyWithoutAnOutputAndSaysSoOnce) {
    TestEngine t;
    auto& source = t.engine.CreateObject("Speaker").AddComponent<AudioSource>();
    source.SetClip(HalfSecondClip());
    source.Play();
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(t.log.Count("[audio] no audio output: Speaker plays silently"), 1);
}

// Volumes are held between 0 and 1: 4 becomes 1 and -1 becomes 0. The checks read both the output
// and the backend, as the limited value has to reach each of them.
TEST(AudioOutput, MasterVolumeIsClampedAndReachesTheBackend) {
    TestEngine t;
    RecordingAudioBackend& recorder = audio::InstallRecordingAudio(t.engine);
    auto& output = t.engine.Service<audio::AudioOutput>();
    output.SetMasterVolume(0.3f);
    EXPECT_EQ(recorder.MasterVolume(), 0.3f);
    output.SetMasterVolume(4.0f);
    EXPECT_EQ(output.MasterVolume(), 1.0f);
    output.SetMasterVolume(-1.0f);
    EXPECT_EQ(recorder.MasterVolume(), 0.0f);
}
