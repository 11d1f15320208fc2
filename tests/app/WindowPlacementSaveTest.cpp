/*
 * Checks how the window's size and fullscreen flag travel through a single preferences entry as
 * JSON text. Save writes the entry, and Load turns it back into a Placement, using defaults where
 * it is absent or damaged. Each test and each damage case gets its own TempStorage, so no entry
 * carries over.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/WindowPlacementSave.h"
#include "support/TempStorage.h"

namespace {

using Placement = window::WindowPlacement;

TEST(WindowPlacementSave, AFreshInstallOpensTheDefaultWindowAndWritesNothing) {
    TempStorage saves;
    EXPECT_EQ(WindowPlacementSave::Load(saves.Storage()), Placement{});
    EXPECT_FALSE(saves.Preferences().HasKey(WindowPlacementSave::kKey));
}

TEST(WindowPlacementSave, TheNextLaunchOpensTheWindowAsItWasLeft) {
    TempStorage saves;
    const Placement left{{1920, 1080}, true};
    WindowPlacementSave::Save(saves.Storage(), left);
    EXPECT_EQ(WindowPlacementSave::Load(saves.Storage()), left);
    EXPECT_EQ(saves.Preferences().GetString(WindowPlacementSave::kKey),
              R"({"width":1920,"height":1080,"fullscreen":true})");
}

// A damaged entry is never lost: its text is kept aside with one line, and what does not read
// takes the default.
TEST(WindowPlacementSave, ADamagedEntryIsKeptAsideWithOneLineAndTheDefaultsFillIn) {
    struct DamageCase {
        const char* text;
        Placement loaded;
    };
    // Text that is not a whole JSON object gives the full default. Inside an object only the bad
    // field falls back: height 5 becomes 960 beside the kept width 1280, and "yes" becomes false
    // beside the kept 1280 by 720.
    const DamageCase cases[] = {
        {"{\"width\":1280,", Placement{}},
        {"[1280, 720]", Placement{}},
        {R"({"width":1280,"height":5,"fullscreen":false})", Placement{{1280, 960}, false}},
        {R"({"width":1280,"height":720,"fullscreen":"yes"})", Placement{{1280, 720}, false}},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.text);
        TempStorage saves;
        saves.Preferences().SetString(WindowPlacementSave::kKey, c.text);
        EXPECT_EQ(WindowPlacementSave::Load(saves.Storage()), c.loaded);
        EXPECT_EQ(saves.Capture().CountStartingWith("[storage] "), 1);
        const std::string aside = std::string(WindowPlacementSave::kKey) + ".unreadable";
        EXPECT_EQ(saves.Preferences().GetString(aside), c.text);
        // What is in play reads back clean at the next launch, without another line.
        saves.Capture().Clear();
        // This passes only if the first Load also replaced the damaged entry; otherwise the same
        // line would be logged again.
        EXPECT_EQ(WindowPlacementSave::Load(saves.Storage()), c.loaded);
        EXPECT_EQ(saves.Capture().CountStartingWith("[storage] "), 0);
    }
}

}  // namespace
