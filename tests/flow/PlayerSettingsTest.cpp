/*
 * Checks how player settings are loaded and saved as one JSON text under a single preference key.
 * Load has to cope with three states of that key: absent, which gives the defaults silently, well
 * formed, which gives back what Save wrote, and damaged, which is logged and repaired as far as
 * possible. Each test has its own TempStorage, so no entry carries over between them.
 */
#include <gtest/gtest.h>

#include <string>

#include "flow/PlayerSettings.h"
#include "support/TempStorage.h"

namespace {

TEST(PlayerSettings, AFreshInstallPlaysTheDefaultsAndWritesNothing) {
    TempStorage saves;
    const PlayerSettings loaded = PlayerSettings::Load(saves.Storage());
    EXPECT_TRUE(loaded == PlayerSettings{});
    EXPECT_TRUE(loaded.soundOn && loaded.musicOn && loaded.hapticsOn);
    EXPECT_EQ(loaded.volume, 1.0f);
    EXPECT_EQ(loaded.gameSpeed, 1);
    EXPECT_FALSE(loaded.ballMarkings);
    EXPECT_FALSE(saves.Preferences().HasKey(PlayerSettings::kKey));
}

TEST(PlayerSettings, TheNextLaunchReadsWhatThePlayerSet) {
    TempStorage saves;
    PlayerSettings set;
    set.soundOn = false;
    set.volume = 0.3f;
    set.musicOn = false;
    set.hapticsOn = false;
    set.gameSpeed = 4;
    set.ballMarkings = true;
    set.Save(saves.Storage());
    // Comparing the whole text pins the stored names and their order, and that 0.3f is written as
    // 0.3 and not as a longer decimal.
    EXPECT_EQ(saves.Preferences().GetString(PlayerSettings::kKey),
              R"({"soundOn":false,"volume":0.3,"musicOn":false,"hapticsOn":false,"gameSpeed":4,)"
              R"("ballMarkings":true})");
    EXPECT_TRUE(PlayerSettings::Load(saves.Storage()) == set);
}

// A damaged entry is never lost: its text is kept aside with one line, and what does not read
// takes the default.
TEST(PlayerSettings, ADamagedEntryIsKeptAsideWithOneLineAndTheDefaultsFillIn) {
    struct DamageCase {
        const char* text;
        float volume;
        int32_t gameSpeed;
        bool ballMarkings;
    };
    // The first two texts give no usable object, so every field takes its default. In the others
    // only the bad field falls back: volume 2 becomes 1 while speed 4 and the markings stay,
    // speeds 3 and 2.5 become 1, and "yes" becomes false.
    const DamageCase cases[] = {
        {R"({"volume":0.5,)", 1.0f, 1, false},
        {"[0.5, 4]", 1.0f, 1, false},
        {R"({"volume":2,"gameSpeed":4,"ballMarkings":true})", 1.0f, 4, true},
        {R"({"volume":0.5,"gameSpeed":3,"ballMarkings":true})", 0.5f, 1, true},
        {R"({"volume":0.5,"gameSpeed":2.5,"ballMarkings":true})", 0.5f, 1, true},
        {R"({"volume":0.5,"gameSpeed":2,"ballMarkings":"yes"})", 0.5f, 2, false},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.text);
        TempStorage saves;
        saves.Preferences().SetString(PlayerSettings::kKey, c.text);
        PlayerSettings loaded = PlayerSettings::Load(saves.Storage());
        EXPECT_EQ(loaded.volume, c.volume);
        EXPECT_EQ(loaded.gameSpeed, c.gameSpeed);
        EXPECT_EQ(loaded.ballMarkings, c.ballMarkings);
        // One line for each damaged entry, whether a single field or the whole text was bad.
        EXPECT_EQ(saves.Capture().CountStartingWith("[storage] "), 1);
        const std::string aside = std::string(PlayerSettings::kKey) + ".unreadable";
        EXPECT_EQ(saves.Preferences().GetString(aside), c.text);
        // What is in play reads back clean at the next launch, without another line.
        saves.Capture().Clear();
        // The capture was cleared just before, so the count below covers this second load alone.
        EXPECT_TRUE(PlayerSettings::Load(saves.Storage()) == loaded);
        EXPECT_EQ(saves.Capture().CountStartingWith("[storage] "), 0);
    }
}

}  // namespace
