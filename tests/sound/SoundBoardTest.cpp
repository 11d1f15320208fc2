/*
 * Checks how a sound board shares out voices, spreads pitch, picks buses and stays silent without
 * an output or a cue. The SoundFixture tests read a ready-made board through a recording backend,
 * while the plain tests build their own engine because they alter the design or leave audio out.
 * Each test steps one frame before it plays a cue, and where there is an output that frame starts
 * the music, so the list of plays begins with it.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioOutput.h"
#include "platform/core/Random.h"
#include "sound/SoundFixture.h"

using Kind = audio::RecordingAudioBackend::Kind;

TEST_F(SoundFixture, ACueSoundsOnAsManyVoicesAsItHasAndTheNextTakesTheOldest) {
    t.runner.StepFrame();
    audio::AudioSource* first = board->Play(GameSound::Click);
    audio::AudioSource* second = board->Play(GameSound::Click);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(board->Play(GameSound::Click), first) << "both busy: the one started first";
    // The third play restarted the first voice, which leaves the second as the oldest.
    EXPECT_EQ(board->Play(GameSound::Click), second);

    // Once one is free again it is taken, however long ago it began.
    t.runner.StepFrames(3);
    first->Stop();
    EXPECT_EQ(board->Play(GameSound::Click), first);
    EXPECT_EQ(first->Volume(), 0.5f);
    EXPECT_EQ(first->GetObject().Name(), "Click");
}

TEST(SoundBoard, ItsPitchSpreadLeavesTheGamesSharedGeneratorAlone) {
    SoundDesign spread = SmallDesign();
    // A variance of 0.5 is the full width around the asked pitch: 1.0 gives 0.75 to 1.25.
    for (SoundCue& cue : spread.cues) cue.pitchVariance = 0.5f;
    TestEngine t;
    audio::InstallRecordingAudio(t.engine);
    t.engine.GetRandom().Seed(11);
    SoundBoard& board = t.engine.CreateObject("GameSounds").AddComponent<SoundBoard>(spread);
    t.runner.StepFrame();
    // Both start outside the possible range, so the first pitch replaces them.
    float lowest = 2.0f;
    float highest = 0.0f;
    for (int i = 0; i < 200; ++i) {
        const float pitch = board.Play(GameSound::Impact, 1.0f, 1.0f)->Pitch();
        lowest = std::min(lowest, pitch);
        highest = std::max(highest, pitch);
    }
    EXPECT_GE(lowest, 0.75f);
    EXPECT_LE(highest, 1.25f);
    EXPECT_LT(lowest, 0.8f) << "spread over the whole width";
    EXPECT_GT(highest, 1.2f);

    // A fresh generator with the same seed gives the same draws only if the board took none from
    // the engine's.
    engine::Random untouched(11);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(t.engine.GetRandom().Range(0, 1000), untouched.Range(0, 1000));
}

TEST(SoundBoard, WithoutAnAudioOutputEveryCueIsSilentAndSaysNothing) {
    const SoundDesign design = SmallDesign();
    // No audio backend is installed here, which is what leaves the board without an output.
    TestEngine t;
    SoundBoard& board = t.engine.CreateObject("GameSounds").AddComponent<SoundBoard>(design);
    t.runner.StepFrame();  // the music's first frame
    EXPECT_EQ(board.Play(GameSound::Click), nullptr);
    EXPECT_FALSE(board.CanPlay());
    EXPECT_TRUE(t.log.Lines().empty());
}

TEST_F(SoundFixture, TheMusicLoopsOnTheMusicBusFromTheFirstFrameAndTheEffectsOnTheirOwn) {
    EXPECT_TRUE(audio.Plays().empty());
    t.runner.StepFrame();
    const auto plays = NewPlays();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].clip, "Music");
    EXPECT_TRUE(plays[0].loop);
    EXPECT_EQ(plays[0].bus, audio::Bus::Music);
    EXPECT_FLOAT_EQ(plays[0].volume, 0.5f);

    board->Play(GameSound::Coins);
    // NewPlays returns only what started since its last call, so the coins are at index 0 although
    // the music came first.
    EXPECT_EQ(NewPlays().at(0).bus, audio::Bus::Effects);
    EXPECT_FALSE(audio.Plays().back().loop);

    // The player's music switch reaches the music only.
    t.engine.Service<audio::AudioOutput>().SetBusMuted(audio::Bus::Music, true);
    EXPECT_EQ(audio.BusGain(audio::Bus::Music), 0.0f);
    EXPECT_EQ(audio.BusGain(audio::Bus::Effects), 1.0f);
}

TEST(SoundBoard, ACueTheContentLacksIsSilent) {
    SoundDesign design = SmallDesign();
    std::erase_if(design.cues, [](const SoundCue& cue) { return cue.name == GameSound::Lava; });
    TestEngine t;
    audio::RecordingAudioBackend& audio = audio::InstallRecordingAudio(t.engine);
    SoundBoard& board = t.engine.CreateObject("GameSounds").AddComponent<SoundBoard>(design);
    t.runner.StepFrame();
    EXPECT_EQ(board.Play(GameSound::Lava), nullptr);
    EXPECT_TRUE(board.Voices(GameSound::Lava).empty());
    EXPECT_EQ(audio.Plays().size(), 1u) << "the music alone";
}
