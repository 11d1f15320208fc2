/*
 * Drives AudioManager on a recording backend, so that tests can read back which source played
 * which clip, at what volume and pitch. Build creates a manager through the engine, and most tests
 * then play by name, through it or through the static instance. That instance belongs to the first
 * manager until its object is gone, which the last two tests check within one scene and across a
 * scene change.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/Random.h"
#include "services/AudioManager.h"

using Kind = audio::RecordingAudioBackend::Kind;

namespace {

// The tests tell clips apart by name; the samples are a constant level that no test looks at.
audio::AudioClipRef ClipNamed(const std::string& name) {
    auto clip = std::make_shared<audio::AudioClip>();
    clip->name = name;
    clip->samples.assign(4410, 0.2f);
    return clip;
}

// Both spreads default to 0.1, so a test that expects exact values has to pass 0 for them.
Sound Entry(Audio name, const std::string& clip, float volumeVariance = 0.1f,
            float pitchVariance = 0.1f) {
    Sound sound;
    sound.name = name;
    sound.clip = ClipNamed(clip);
    sound.volumeVariance = volumeVariance;
    sound.pitchVariance = pitchVariance;
    return sound;
}

struct AudioManagerFixture : ::testing::Test {
    TestEngine t;
    // Must stay below `t`: members are initialised in the order they are declared, and this one
    // needs the engine. It also puts the recorder in place before any manager is built.
    audio::RecordingAudioBackend& recorder = audio::InstallRecordingAudio(t.engine);

    // Builds a manager object the way a scene does: entries set before its creation step.
    AudioManager& Build(const std::string& objectName, std::vector<Sound> sounds) {
        auto root = t.engine.Instantiate(
            [&](engine::Engine& e) -> engine::SceneObject& {
                auto& object = e.CreateObject(objectName);
                object.AddComponent<AudioManager>().sounds = sounds;
                return object;
            },
            glm::vec3(0.0f));
        return *root->GetComponent<AudioManager>();
    }
};

}  // namespace

TEST_F(AudioManagerFixture, CreationGivesEachEntryItsSourceAndSetsFullMasterVolume) {
    // Starts from a volume other than 1, so that the check for 1 below proves the manager set it.
    t.engine.Service<audio::AudioOutput>().SetMasterVolume(0.2f);
    Sound looped = Entry(Audio::Lose, "lose");
    looped.loop = true;
    AudioManager& manager = Build("Sounds", {Entry(Audio::Win, "win"), looped});

    EXPECT_EQ(AudioManager::instance.Get(), &manager);
    EXPECT_EQ(recorder.MasterVolume(), 1.0f);
    ASSERT_TRUE(manager.sounds[0].source && manager.sounds[1].source);
    // Two entries must not share a source, or playing one would cut off the other. Both sources
    // still sit on the manager's own object.
    EXPECT_NE(manager.sounds[0].source, manager.sounds[1].source);
    EXPECT_EQ(&manager.sounds[1].source->GetObject(), &manager.GetObject());
    EXPECT_EQ(manager.sounds[1].source->Clip()->name, "lose");
    EXPECT_TRUE(manager.sounds[1].source->Loop());
    EXPECT_FALSE(manager.sounds[0].source->Loop());
    EXPECT_TRUE(recorder.Events().empty());  // nothing plays until asked
}

TEST_F(AudioManagerFixture, ZeroSpreadPlaysExactlyTheBaseVolumeAndPitch) {
    Sound win = Entry(Audio::Win, "win", 0.0f, 0.0f);
    win.volume = 0.6f;
    win.pitch = 1.3f;
    Build("Sounds", {win});
    AudioManager::instance->PlaySound(Audio::Win);

    ASSERT_EQ(recorder.Events().size(), 1u);
    const auto& played = recorder.Events()[0];
    EXPECT_EQ(played.kind, Kind::Play);
    EXPECT_EQ(played.source, "Sounds");
    EXPECT_EQ(played.clip, "win");
    // Exact equality is meant: a spread of 0 gives a factor of exactly 1, so the base value must
    // come through without rounding.
    EXPECT_EQ(played.volume, 0.6f);
    EXPECT_EQ(played.pitch, 1.3f);
}

TEST_F(AudioManagerFixture, EachPlayDrawsVolumeSpreadThenPitchSpreadAndRestarts) {
    t.engine.GetRandom().Seed(2024);
    // A second generator with the same seed repeats the engine's draws in step. Any extra draw,
    // for instance while the manager is created, would shift the sequence and fail the comparisons
    // below.
    engine::Random replay(2024);
    Sound clicked = Entry(Audio::Clicked, "click", 0.2f, 0.4f);
    clicked.volume = 0.5f;
    clicked.pitch = 2.0f;
    Build("Sounds", {clicked});

    for (int i = 0; i < 3; ++i) AudioManager::instance->PlaySound(Audio::Clicked);

    const auto plays = recorder.Plays();
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_EQ(recorder.Events().size(), 3u);  // restarts, never a second voice or a stop
    for (const auto& play : plays) {
        // The spread is the full width, so 0.2 means 0.1 to either side. The volume has to be
        // drawn before the pitch, as swapping the two would give each the other's number.
        const float d = replay.Range(-0.1f, 0.1f);
        const float e = replay.Range(-0.2f, 0.2f);
        EXPECT_EQ(play.volume, 0.5f * (1.0f + d));
        EXPECT_EQ(play.pitch, 2.0f * (1.0f + e));
        // Volume 0.5 with a tenth either way gives 0.45 to 0.55; pitch 2 with a fifth either way
        // gives 1.6 to 2.4.
        EXPECT_GE(play.volume, 0.45f);
        EXPECT_LE(play.volume, 0.55f);
        EXPECT_GE(play.pitch, 1.6f);
        EXPECT_LE(play.pitch, 2.4f);
    }
    // Catches a spread drawn once and then reused for every play.
    EXPECT_NE(plays[0].volume, plays[1].volume);
    EXPECT_NE(plays[0].pitch, plays[1].pitch);
}

TEST_F(AudioManagerFixture, TheFirstEntryOfANameIsTheOnlyOnePlayedOrStopped) {
    AudioManager& manager =
        Build("Sounds", {Entry(Audio::Pop, "pop"), Entry(Audio::Win, "first win"),
                         Entry(Audio::Win, "second win")});
    manager.PlaySound(Audio::Win);
    manager.PlaySound(Audio::Win);
    manager.StopSound(Audio::Win);
    for (const auto& event : recorder.Events()) EXPECT_EQ(event.clip, "first win");
    // Two plays and one stop, all from the first Win entry.
    EXPECT_EQ(recorder.Events().size(), 3u);
    EXPECT_FALSE(manager.sounds[2].source->IsPlaying());
}

TEST_F(AudioManagerFixture, AMissingNameWarnsAndPlaysNothing) {
    AudioManager& manager = Build("Sounds", {Entry(Audio::Win, "win")});
    manager.PlaySound(Audio::Negative);
    manager.StopSound(Audio::Pop);
    // A value outside the named sounds must still be handled, and the warning then shows its
    // number.
    manager.PlaySound(static_cast<Audio>(42));
    EXPECT_EQ(t.log.Lines(),
              (std::vector<std::string>{"Sound: Negative not found!", "Sound: Pop not found!",
                                        "Sound: 42 not found!"}));
    EXPECT_TRUE(recorder.Events().empty());
}

TEST_F(AudioManagerFixture, ASecondManagerGoesAtTheEndOfTheFrameAndTheFirstPlaysOn) {
    Build("First", {Entry(Audio::Win, "win")});
    // A Ref turns false once its object is destroyed, which the test relies on after the frame; a
    // plain pointer would dangle.
    engine::Ref<AudioManager> second = &Build("Second", {Entry(Audio::Win, "other win")});

    EXPECT_EQ(AudioManager::instance->GetObject().Name(), "First");
    ASSERT_TRUE(second);  // still answers until the flush
    EXPECT_TRUE(second->GetObject().DestroyQueued());
    EXPECT_TRUE(second->sounds[0].source);  // its entries were still set up

    // Finishing the frame carries out the queued destruction. Until then both managers exist, and
    // the instance must keep pointing to the first.
    t.runner.StepFrame();
    EXPECT_FALSE(second);
    AudioManager::instance->PlaySound(Audio::Win);
    ASSERT_EQ(recorder.Events().size(), 1u);
    EXPECT_EQ(recorder.Events()[0].source, "First");
}

TEST_F(AudioManagerFixture, TheNextScenesManagerTakesOverOnceTheOldOneIsGone) {
    for (const char* scene : {"Level1", "Level2"})
        t.engine.RegisterScene(scene, [scene](engine::Engine& e) {
            // The clip takes the scene's name, so the recorded event tells which scene's manager
            // played.
            e.CreateObject(std::string(scene) + " sounds").AddComponent<AudioManager>().sounds = {
                Entry(Audio::Win, scene)};
        });
    t.engine.OpenScene("Level1");
    // The new scene's manager must not be taken for a surplus second one because of the old
    // scene's. The instance is therefore checked after a full frame, when the change is complete.
    t.engine.LoadScene("Level2");
    t.runner.StepFrame();

    ASSERT_TRUE(AudioManager::instance);
    AudioManager::instance->PlaySound(Audio::Win);
    // at() throws if nothing was recorded, where [] would read past the end.
    EXPECT_EQ(recorder.Events().at(0).clip, "Level2");
}
