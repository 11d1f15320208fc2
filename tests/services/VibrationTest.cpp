/*
 * Checks that vibration types 0 to 8 reach the haptics backend as the preset of the same number
 * and the other values tried as -1, and that a missing haptics service costs one log line.
 */
#include <gtest/gtest.h>

#include <climits>

#include "TestEngine.h"
#include "platform/haptics/RecordingHapticsBackend.h"
#include "services/Vibration.h"

TEST(Vibration, EveryKindPlaysItsPresetAndEverythingElsePlaysNone) {
    TestEngine t;
    haptics::RecordingHapticsBackend& recorder = haptics::InstallRecordingHaptics(t.engine);
    const struct {
        int32_t type;
        int preset;
    } cases[] = {
        {0, 0},   {1, 1},    {2, 2},   {3, 3},   {4, 4},        {5, 5},
        {6, 6},   {7, 7},    {8, 8},   {9, -1},  // None
        {10, -1}, {100, -1}, {-1, -1}, {-9, -1}, {INT_MIN, -1}, {INT_MAX, -1},
    };
    for (const auto& c : cases) {
        recorder.Clear();
        Vibration::Vibrate(t.engine, static_cast<VibrationType>(c.type));
        // A type without a preset still reaches the recorder, once, as -1: the list is not empty.
        EXPECT_EQ(recorder.Played(), std::vector<int>{c.preset}) << c.type;
    }
    EXPECT_TRUE(t.log.Lines().empty());
}

TEST(Vibration, WithoutAHapticsServiceNothingPlaysAndOneLineSaysSo) {
    TestEngine t;
    Vibration::Vibrate(t.engine, VibrationType::SoftImpact);
    EXPECT_EQ(t.log.Lines(),
              std::vector<std::string>{"[core] no haptics::Haptics service: call skipped"});
}
