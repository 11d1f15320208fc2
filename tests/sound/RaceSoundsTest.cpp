#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/AudioOutput.h"
#include "race/RaceEvents.h"
#include "sound/SoundFixture.h"

namespace {

// The clips started since the last call, with the frame they started in.
struct Heard {
    std::string clip;
    int64_t frame;
    float volume;
    float pitch;
};

}  // namespace

TEST_F(SoundFixture, ARaceSoundsItsStartSecondsItsReleaseItsLavaAndItsFinishersInTurn) {
    RaceEvents& events = RaceEvents::Of(t.engine);
    t.runner.StepFrame();
    NewPlays();  // the music

    std::vector<Heard> heard;
    const auto listen = [&] {
        for (const auto& play : NewPlays())
            if (play.clip != "Rolling")  // its voices start at the release, silent
                heard.push_back({play.clip, t.engine.Time().FrameCount(), play.volume, play.pitch});
    };
    const int64_t start = t.engine.Time().FrameCount();
    events.RaceStarted(balls);
    listen();
    // The release comes with the blocker, three seconds on: 180 frames.
    for (int i = 0; i < 180; ++i) {
        t.runner.StepFrame();
        listen();
    }
    events.BallsReleased(balls);
    events.BallLostInLava(3);
    for (int index : {1, 0, 2}) events.BallFinished(index);
    listen();

    std::vector<std::pair<std::string, int64_t>> order;
    for (const Heard& h : heard) order.emplace_back(h.clip, h.frame - start);
    const std::vector<std::pair<std::string, int64_t>> expected = {
        {"Countdown", 0}, {"Countdown", 60}, {"Countdown", 120}, {"Release", 180},
        {"Lava", 180},    {"Winner", 180},   {"Finish", 180},    {"Finish", 180}};
    EXPECT_EQ(order, expected);
    // The winner has its fanfare; each later place a semitone lower than the one before.
    EXPECT_FLOAT_EQ(heard[6].pitch, 1.0f);
    EXPECT_FLOAT_EQ(heard[7].pitch, std::exp2(-1.0f / 12.0f));

    // The next race's finishers start again from the winner.
    events.RaceEnded();
    events.RaceStarted(balls);
    events.BallFinished(2);
    listen();
    EXPECT_EQ(heard.back().clip, "Winner");
}

TEST_F(SoundFixture, HitsSoundAsLoudAsTheyAreHardEachBallAtItsOwnPitchAndHiddenBallsNot) {
    Floor();
    // Dropped from higher and higher: each lands harder than the one before.
    const float heights[] = {0.3f, 1.5f, 6.0f};
    for (int i = 0; i < 3; ++i)
        RacingBall(i, glm::vec3(5.0f * static_cast<float>(i), 0.5f + heights[i], 0.0f));
    Ball& hidden = RacingBall(3, glm::vec3(20.0f, 3.0f, 0.0f));
    hidden.DisableMeshRenderer();
    t.runner.StepSeconds(1.5);

    // Each ball is told by its own pitch; its landing is its first hit (a hard one bounces).
    std::map<float, float> landings;
    for (const auto& play : NewPlays())
        if (play.clip == "Impact") landings.emplace(play.pitch, play.volume);
    ASSERT_EQ(landings.size(), 3u) << "none from the hidden ball";
    float louder = 0.0f;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        auto landing = landings.find(RaceSounds::BallPitch(i, 0.4f));
        ASSERT_NE(landing, landings.end());
        EXPECT_GT(landing->second, louder);
        louder = landing->second;
    }
    EXPECT_LE(louder, 0.5f) << "the cue's volume at most";
}

TEST(RaceSounds, EveryBallHasAPitchOfItsOwnWithinTheSpread) {
    std::vector<float> pitches;
    for (int index = 0; index < 8; ++index) {
        const float pitch = RaceSounds::BallPitch(index, 0.4f);
        EXPECT_GE(pitch, 0.8f);
        EXPECT_LE(pitch, 1.2f);
        for (float other : pitches) EXPECT_GT(std::fabs(pitch - other), 0.02f) << index;
        pitches.push_back(pitch);
    }
}

TEST_F(SoundFixture, ABallSoundsAtMostOneHitInEachGapAndMoreHitsThanVoicesTakeTheOldest) {
    Floor();
    Ball& ball = RacingBall(0, glm::vec3(0.0f, 0.5f, 0.0f));
    t.runner.StepSeconds(0.5);
    NewPlays();
    physics::Collider& body = *ball._rb;
    physics::Collider& floor = *t.engine.FindFirstObjectOfType<physics::BoxCollider>();

    const auto hits = [&] {
        int count = 0;
        for (const auto& play : NewPlays()) count += play.clip == "Impact";
        return count;
    };
    race->OnImpact({floor, body, 200.0f});
    race->OnImpact({floor, body, 200.0f});  // the same step: one sound
    EXPECT_EQ(hits(), 1);
    t.runner.StepFrames(5);  // 0.083 s: still within the gap of 0.1 s
    race->OnImpact({floor, body, 200.0f});
    EXPECT_EQ(hits(), 0);
    t.runner.StepFrames(1);
    race->OnImpact({floor, body, 200.0f});
    EXPECT_EQ(hits(), 1);

    // Many balls at once sound on the cue's two voices, the newest hits taking the oldest.
    for (int i = 1; i <= 4; ++i) {
        Ball& other = RacingBall(i, glm::vec3(3.0f * i, 0.5f, 0.0f));
        race->OnImpact({floor, *other._rb, 100.0f * i});
    }
    EXPECT_EQ(hits(), 4);
    int sounding = 0;
    for (const auto& voice : board->Voices(GameSound::Impact)) sounding += voice->IsPlaying();
    EXPECT_EQ(sounding, 2);
    EXPECT_FLOAT_EQ(board->Voices(GameSound::Impact)[1]->Volume(), 0.5f) << "the last, hardest";
}

TEST_F(SoundFixture, RollingFollowsTheFastestBallsOnTheCourseAndFallsSilentInTheAirAndAtTheEnd) {
    Floor();
    Ball& fast = RacingBall(0, glm::vec3(0.0f, 0.5f, 0.0f));
    Ball& slow = RacingBall(1, glm::vec3(10.0f, 0.5f, 0.0f));
    Ball& flying = RacingBall(2, glm::vec3(20.0f, 0.5f, 0.0f));
    Ball& resting = RacingBall(3, glm::vec3(30.0f, 0.5f, 0.0f));
    t.runner.StepSeconds(0.2);
    RaceEvents& events = RaceEvents::Of(t.engine);
    events.BallsReleased(balls);
    fast._rb->SetVelocity(glm::vec3(0.0f, 0.0f, 8.0f));
    slow._rb->SetVelocity(glm::vec3(0.0f, 0.0f, 3.0f));
    flying._rb->SetVelocity(glm::vec3(0.0f, 15.0f, 9.0f));  // up and away, the fastest of all
    t.runner.StepFrames(10);

    const auto voices = board->Voices(GameSound::Rolling);
    ASSERT_EQ(voices.size(), 2u);
    EXPECT_TRUE(voices[0]->IsPlaying() && voices[1]->IsPlaying());
    EXPECT_TRUE(voices[0]->Loop());
    // One voice each for the two rolling balls, as loud and as high as each is fast; the
    // ball in the air, fastest of all, is not heard.
    const float fastSpeed = glm::length(fast._rb->Velocity());
    const float slowSpeed = glm::length(slow._rb->Velocity());
    const bool firstIsFast = voices[0]->Volume() > voices[1]->Volume();
    audio::AudioSource& fastVoice = *voices[firstIsFast ? 0 : 1];
    audio::AudioSource& slowVoice = *voices[firstIsFast ? 1 : 0];
    EXPECT_NEAR(fastVoice.Volume(), 0.5f * (fastSpeed - 0.5f) / 10.0f, 1e-4f);
    EXPECT_NEAR(slowVoice.Volume(), 0.5f * (slowSpeed - 0.5f) / 10.0f, 1e-4f);
    EXPECT_NEAR(fastVoice.Pitch(), 0.5f + (fastSpeed - 0.5f) / 10.0f, 1e-4f);
    EXPECT_GT(slowVoice.Pitch(), 0.5f);
    (void)resting;

    // The slow ball stops: its voice falls silent rather than take the ball in the air.
    slow._rb->SetVelocity(glm::vec3(0.0f));
    slow._rb->SetAngularVelocity(glm::vec3(0.0f));
    t.runner.StepFrame();
    EXPECT_EQ(slowVoice.Volume(), 0.0f);
    EXPECT_NEAR(fastVoice.Volume(), 0.5f * (glm::length(fast._rb->Velocity()) - 0.5f) / 10.0f,
                1e-4f)
        << "it keeps its own ball";

    events.RaceEnded();
    EXPECT_EQ(fastVoice.Volume(), 0.0f) << "turned down at once, let go a frame later";
    t.runner.StepFrame();
    EXPECT_FALSE(voices[0]->IsPlaying());
    EXPECT_FALSE(voices[1]->IsPlaying());
}

TEST_F(SoundFixture, RollingFollowsTheBallAgainOnceMutedOrPausedSoundComesBack) {
    Floor();
    Ball& ball = RacingBall(0, glm::vec3(0.0f, 0.5f, 0.0f));
    t.runner.StepSeconds(0.2);
    RaceEvents::Of(t.engine).BallsReleased(balls);
    ball._rb->SetVelocity(glm::vec3(0.0f, 0.0f, 2.0f));
    t.runner.StepFrames(2);
    auto& output = t.engine.Service<audio::AudioOutput>();
    const auto voices = board->Voices(GameSound::Rolling);
    const auto loudest = [&] { return std::max(voices[0]->Volume(), voices[1]->Volume()); };
    const auto expected = [&] { return 0.5f * (glm::length(ball._rb->Velocity()) - 0.5f) / 10.0f; };
    ASSERT_NEAR(loudest(), expected(), 1e-4f);

    struct Silence {
        const char* what;
        std::function<void(bool)> set;
    };
    const Silence silences[] = {
        {"all sound muted", [&](bool on) { output.SetMuted(on); }},
        {"the effects muted", [&](bool on) { output.SetBusMuted(audio::Bus::Effects, on); }},
        {"the effects held by a pause",
         [&](bool on) { output.SetBusHeld(audio::Bus::Effects, on); }},
    };
    float speed = 2.0f;
    for (const Silence& silence : silences) {
        SCOPED_TRACE(silence.what);
        silence.set(true);
        t.runner.StepFrames(3);
        // Faster while it is not heard: the voice must catch up once it is.
        speed += 2.0f;  // still below full speed
        ball._rb->SetVelocity(glm::vec3(0.0f, 0.0f, speed));
        silence.set(false);
        t.runner.StepFrame();
        EXPECT_NEAR(loudest(), expected(), 1e-4f);
    }
}
