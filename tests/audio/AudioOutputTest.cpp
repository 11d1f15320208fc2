/*
 * Checks how AudioOutput turns the player's volume, bus volumes, mutes and holds into one gain per
 * bus on the backend. Each test changes levels through the output and reads the result from a
 * recording backend. Mutes and holds silence the gain without touching the stored volumes, so
 * lifting them restores the product.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <utility>

#include "platform/audio/AudioOutput.h"
#include "platform/audio/RecordingAudioBackend.h"

using audio::AudioOutput;
using audio::Bus;

namespace {

// Member order matters: backend must bind to the object before owned is moved into output. After
// that owned is null, and the reference is good only while output keeps the backend alive.
struct OutputFixture : ::testing::Test {
    std::unique_ptr<audio::RecordingAudioBackend> owned =
        std::make_unique<audio::RecordingAudioBackend>();
    audio::RecordingAudioBackend& backend = *owned;
    AudioOutput output{std::move(owned)};
};

}  // namespace

TEST_F(OutputFixture, ThePlayersLevelsMultiplyIntoEachBusGain) {
    output.SetPlayerVolume(0.5f);
    output.SetBusVolume(Bus::Music, 0.4f);
    EXPECT_FLOAT_EQ(backend.BusGain(Bus::Effects), 0.5f);
    // Player volume 0.5 times music volume 0.4 gives 0.2; the effects bus, left at full volume,
    // stays at 0.5.
    EXPECT_FLOAT_EQ(backend.BusGain(Bus::Music), 0.2f);

    output.SetBusMuted(Bus::Music, true);
    EXPECT_EQ(backend.BusGain(Bus::Music), 0.0f);
    EXPECT_FLOAT_EQ(backend.BusGain(Bus::Effects), 0.5f);
    output.SetBusMuted(Bus::Music, false);
    EXPECT_FLOAT_EQ(backend.BusGain(Bus::Music), 0.2f) << "its volume kept while muted";

    output.SetMuted(true);
    EXPECT_EQ(backend.BusGain(Bus::Effects), 0.0f);
    EXPECT_EQ(backend.BusGain(Bus::Music), 0.0f);
    output.SetMuted(false);
    EXPECT_FLOAT_EQ(backend.BusGain(Bus::Effects), 0.5f);
}

TEST_F(OutputFixture, TheGamesListenerVolumeLeavesThePlayersLevelsAlone) {
    output.SetMuted(true);
    output.SetBusVolume(Bus::Effects, 0.3f);
    // What a scene's sound player does as it is made.
    output.SetMasterVolume(1.0f);
    EXPECT_TRUE(output.Muted());
    EXPECT_EQ(backend.BusGain(Bus::Effects), 0.0f);
    output.SetMuted(false);
    EXPECT_FLOAT_EQ(backend.BusGain(Bus::Effects), 0.3f);
    // The listener volume reaches the backend as its own value and is not folded into the bus
    // gains.
    EXPECT_EQ(backend.MasterVolume(), 1.0f);
}

TEST_F(OutputFixture, LevelsOutsideZeroToOneAreClamped) {
    // NaN compares false with every bound, so a clamp made of comparisons can let it through; it
    // has to be kept as 0.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (auto [asked, kept] : {std::pair{1.5f, 1.0f}, {-0.2f, 0.0f}, {nan, 0.0f}, {0.25f, 0.25f}}) {
        SCOPED_TRACE(asked);
        output.SetPlayerVolume(asked);
        output.SetBusVolume(Bus::Music, asked);
        EXPECT_EQ(output.PlayerVolume(), kept);
        EXPECT_EQ(output.BusVolume(Bus::Music), kept);
    }
}

TEST_F(OutputFixture, AHeldBusIsSilentAndComesBackAsThePlayerLeftIt) {
    output.SetPlayerVolume(0.5f);
    output.SetBusHeld(Bus::Effects, true);
    EXPECT_EQ(backend.BusGain(Bus::Effects), 0.0f);
    EXPECT_FLOAT_EQ(backend.BusGain(Bus::Music), 0.5f) << "the other bus plays on";
    // The player's changes while held are kept for when it comes back.
    output.SetPlayerVolume(0.8f);
    // The hold outranks the new volume, which is only stored; the release below then yields 0.8
    // rather than the earlier 0.5.
    EXPECT_EQ(backend.BusGain(Bus::Effects), 0.0f);
    output.SetBusHeld(Bus::Effects, false);
    EXPECT_FLOAT_EQ(backend.BusGain(Bus::Effects), 0.8f);
}
