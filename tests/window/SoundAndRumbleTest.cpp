/*
 * Checks sound and gamepad rumble at the edge of the hardware, so that the tests also run on a
 * machine with neither. The sound tests pick SDL's audio driver through an environment variable,
 * install the device on a test engine and drive it through an ordinary AudioSource. The rumble
 * tests check the preset table as plain data, then play one preset through the engine's Haptics
 * service. Tests that depend on what the machine has skip themselves when it doesn't fit.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipSynthesizer.h"
#include "platform/audio/sdl/SdlAudioDevice.h"
#include "platform/core/SceneObject.h"
#include "platform/haptics/Haptics.h"
#include "platform/haptics/sdl/GamepadRumble.h"
#include "support/TestEngine.h"

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedVariable {
public:
    // Keeps the name's pointer, not a copy, so the name must outlive this object, as a string
    // literal does. The old value is copied before setenv, which may invalidate what getenv
    // returned.
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedVariable() {
        // With nothing in old_ to put back, the variable is removed rather than set to empty text.
        if (old_.empty())
            unsetenv(name_);
        else
            setenv(name_, old_.c_str(), 1);
    }

private:
    const char* name_;
    std::string old_;
};

TEST(SoundDevice, WithoutOneTheGamePlaysSilentlyAfterOneLogLine) {
    // Set before the install, because SDL reads the variable when its audio starts. Being declared
    // before the engine, it is restored after the engine is gone.
    ScopedVariable driver("SDL_AUDIODRIVER", "no-such-driver");
    TestEngine t;
    audio::SdlAudioDevice& device = audio::InstallSdlAudio(t.engine);
    EXPECT_FALSE(device.HasDevice());
    EXPECT_EQ(t.log.CountStartingWith("[audio] no sound device, playing silently"), 1);

    auto& source = t.engine.CreateObject("Speaker").AddComponent<audio::AudioSource>();
    source.SetClip(audio::SynthesizeClip("beep", {}));
    source.SetPitch(1.5f);
    source.Play();
    source.Stop();
    // Ends on a Play, so that the count of zero below comes from the missing device and not from
    // Stop.
    source.Play();
    EXPECT_EQ(device.PlayingCount(), 0u);
    EXPECT_EQ(t.log.Lines().size(), 1u) << "nothing more to say about the silence";
}

TEST(SoundDevice, PlaysAClipToItsEndThroughTheDevice) {
    // SDL's dummy driver takes the samples without sounding them.
    ScopedVariable driver("SDL_AUDIODRIVER", "dummy");
    TestEngine t;
    audio::SdlAudioDevice& device = audio::InstallSdlAudio(t.engine);
    if (!device.HasDevice()) GTEST_SKIP() << "SDL's silent audio driver is not there";
    auto& source = t.engine.CreateObject("Speaker").AddComponent<audio::AudioSource>();
    audio::ClipParameters blip;
    blip.length = 0.05f;
    source.SetClip(audio::SynthesizeClip("blip", blip));
    source.Play();
    EXPECT_EQ(device.PlayingCount(), 1u);
    // The device's thread mixes it out and lets it go.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Waits in real time and runs no engine frames, so the clip has to be let go without the
    // engine's help. The clip lasts 0.05 s; the 5 s limit keeps a stuck one from hanging the test.
    while (device.PlayingCount() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(device.PlayingCount(), 0u);
}

TEST(GamepadRumble, EveryPresetRumblesAndNoneForTheNoHapticPreset) {
    // Counts through the presets as integers, so they must stay consecutive from kSelection to
    // kSoftImpact.
    for (int preset = haptics::kSelection; preset <= haptics::kSoftImpact; ++preset) {
        SCOPED_TRACE(preset);
        const haptics::Rumble rumble = haptics::RumbleFor(preset);
        EXPECT_GT(rumble.milliseconds, 0u);
        // One motor alone is enough: kSelection leaves the heavy one at 0 and runs the light one
        // at 9000.
        EXPECT_GT(rumble.lowFrequency + rumble.highFrequency, 0);
    }
    EXPECT_EQ(haptics::RumbleFor(haptics::kNoHaptic).milliseconds, 0u);
    // A number that belongs to no preset is expected to give a rumble of no length.
    EXPECT_EQ(haptics::RumbleFor(9).milliseconds, 0u);
    EXPECT_GT(haptics::RumbleFor(haptics::kHeavyImpact).lowFrequency,
              haptics::RumbleFor(haptics::kLightImpact).lowFrequency);
}

// What each preset feels like on a pad: the heavy motor, the light motor, how long.
TEST(GamepadRumble, EachPresetHasItsOwnRumble) {
    const struct {
        int preset;
        haptics::Rumble rumble;
    } table[] = {
        {haptics::kSelection, {0, 9000, 25}},        {haptics::kSuccess, {22000, 30000, 180}},
        {haptics::kWarning, {30000, 12000, 220}},    {haptics::kFailure, {48000, 20000, 320}},
        {haptics::kLightImpact, {8000, 16000, 40}},  {haptics::kMediumImpact, {20000, 24000, 60}},
        {haptics::kHeavyImpact, {42000, 30000, 90}}, {haptics::kRigidImpact, {12000, 52000, 35}},
        {haptics::kSoftImpact, {16000, 6000, 70}},
    };
    // Compared exactly, so retuning a preset means changing its row here as well.
    for (const auto& entry : table) {
        SCOPED_TRACE(entry.preset);
        const haptics::Rumble rumble = haptics::RumbleFor(entry.preset);
        EXPECT_EQ(rumble.lowFrequency, entry.rumble.lowFrequency);
        EXPECT_EQ(rumble.highFrequency, entry.rumble.highFrequency);
        EXPECT_EQ(rumble.milliseconds, entry.rumble.milliseconds);
    }
}

TEST(GamepadRumble, WithNoGamepadConnectedAPresetPlaysNothing) {
    TestEngine t;
    haptics::GamepadRumble& rumble = haptics::InstallGamepadRumble(t.engine);
    // With a pad connected, the preset would reach real hardware and the case under test would not
    // arise.
    if (rumble.HasGamepad()) GTEST_SKIP() << "a gamepad is connected";
    t.engine.Service<haptics::Haptics>().Play(haptics::kSoftImpact);
    EXPECT_FALSE(t.log.Contains("[core]"));
}

}  // namespace
