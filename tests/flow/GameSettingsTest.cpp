/*
 * Reads GameSettings from JSON text and writes a default one back, which pins the field names,
 * their order, the defaults and that the enum is stored by name.
 */
#include <gtest/gtest.h>

#include "flow/GameSettings.h"
#include "platform/storage/Json.h"

namespace {

TEST(GameSettings, ReadsTheAuthoredValuesOverTheDefaults) {
    GameSettings settings;
    const auto unread = storage::FromJsonOverwrite(
        R"({"loadingTime":2.5,"tutorialActive":true,"tutorialLevelCount":3,)"
        R"("maxTutorialTime":4,"tutorialTypes":"Joystick"})",
        settings);
    ASSERT_TRUE(unread) << unread.ErrorMessage();
    // Reading can succeed and still report entries it could not use, so the list must be empty as
    // well.
    EXPECT_TRUE(unread->empty());
    EXPECT_EQ(settings.loadingTime, 2.5f);
    EXPECT_TRUE(settings.tutorialActive);
    EXPECT_EQ(settings.tutorialLevelCount, 3);
    EXPECT_EQ(settings.maxTutorialTime, 4.0f);
    EXPECT_EQ(settings.tutorialTypes, TutorialTypes::Joystick);
    // The text leaves this field out, so it keeps its value from before the read.
    EXPECT_FALSE(settings.tapToStartActive);
    EXPECT_EQ(storage::ToJson(GameSettings{}),
              R"({"loadingTime":0,"tapToStartActive":false,"moneyBarActive":false,)"
              R"("moneyWriteAfterCommaAmount":0,"tutorialActive":false,"tutorialLevelCount":0,)"
              R"("maxTutorialTime":0,"tutorialTypes":"Swerve"})");
}

}  // namespace
