/*
 * Checks which preset numbers the haptics service hands to its backend and what it logs, with a
 * recording backend in the device's place. Presets from -1 to 8 pass unchanged, others are
 * replaced by -1 with a log line, and while the player has haptics off nothing is handed on.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TestEngine.h"
#include "platform/haptics/Haptics.h"
#include "platform/haptics/RecordingHapticsBackend.h"

TEST(Haptics, KnownPresetsPassThroughAndOthersPlayNone) {
    TestEngine t;
    haptics::RecordingHapticsBackend& recorder = haptics::InstallRecordingHaptics(t.engine);
    auto& service = t.engine.Service<haptics::Haptics>();

    for (int preset = -1; preset <= 8; ++preset) service.Play(preset);
    EXPECT_EQ(recorder.Played(), (std::vector<int>{-1, 0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_TRUE(t.log.Lines().empty());

    recorder.Clear();
    // 9 and -2 are the nearest values outside the range on either side.
    for (int preset : {9, -2, 100}) service.Play(preset);
    EXPECT_EQ(recorder.Played(), (std::vector<int>{-1, -1, -1}));
    EXPECT_EQ(t.log.Lines(), (std::vector<std::string>{"[haptics] no preset 9: none played",
                                                       "[haptics] no preset -2: none played",
                                                       "[haptics] no preset 100: none played"}));
}

TEST(Haptics, SwitchedOffByThePlayerNothingReachesTheDevice) {
    TestEngine t;
    haptics::RecordingHapticsBackend& recorder = haptics::InstallRecordingHaptics(t.engine);
    auto& service = t.engine.Service<haptics::Haptics>();
    service.SetEnabled(false);
    service.Play(haptics::kSoftImpact);
    EXPECT_TRUE(recorder.Played().empty());
    // Only the second play is recorded, so the one made while switched off is dropped and not
    // saved for later.
    service.SetEnabled(true);
    service.Play(haptics::kSoftImpact);
    EXPECT_EQ(recorder.Played(), (std::vector<int>{8}));
}
