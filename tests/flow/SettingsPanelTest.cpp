/*
 * Drives the settings panel of a headless game by button clicks and key presses, and checks both
 * what the panel shows and what the engine's services were told. Each test launches the game on
 * its own save folder, finds the panel in the level scene and opens it before working its
 * controls. What is kept between launches is tested by ending one game and launching another on
 * the same folder.
 */
#include <gtest/gtest.h>

#include "flow/SettingsPanel.h"
#include "flow/TestGame.h"
#include "platform/audio/AudioOutput.h"
#include "platform/haptics/Haptics.h"
#include "platform/render/Markings.h"
#include "platform/ui/Text.h"

namespace {

// The search result is dereferenced unchecked, so call this only when a scene with a settings
// panel is open, as it is after Launch.
SettingsPanel& PanelOf(TestGame& game) {
    return *game.engine.FindFirstObjectOfType<SettingsPanel>();
}

std::string CaptionOf(const ui::Button& button) {
    return button.GetObject().GetComponent<ui::Text>()->GetText();
}

// Queueing alone changes nothing yet; the stepped frame handles the key, so a check may follow the
// call directly.
void PressKey(TestGame& game, engine::Key key) {
    game.engine.GetInput().QueueKeyDown(key);
    game.runner.StepFrame();
}

}  // namespace

// Every control of the panel is in force at its click, and the next launch starts with it.
TEST(SettingsPanel, EachControlSetsItsSettingAtOnceAndTheNextLaunchStartsWithIt) {
    // Declared outside the inner block so that it outlives the first game and hands its saved
    // settings to the second.
    SaveFolder saves;
    {
        TestGame game(saves);
        game.Launch();
        game.Settle();
        SettingsPanel& panel = PanelOf(game);
        const auto& audio = game.engine.Service<audio::AudioOutput>();
        game.Click(*panel.openButton);
        ASSERT_TRUE(panel.IsOpen());

        game.Click(*panel.sound);
        EXPECT_TRUE(audio.Muted());
        EXPECT_EQ(CaptionOf(*panel.sound), "Off");
        // Each click takes off a tenth: from full volume three clicks leave 0.7. Sound is still
        // muted here, so the volume has to move independently of the mute.
        for (int i = 0; i < 3; ++i) game.Click(*panel.volumeDown);
        EXPECT_FLOAT_EQ(audio.PlayerVolume(), 0.7f);
        EXPECT_EQ(panel.volumeText->GetText(), "70%");
        game.Click(*panel.music);
        EXPECT_TRUE(audio.BusMuted(audio::Bus::Music));
        game.Click(*panel.haptics);
        EXPECT_FALSE(game.engine.Service<haptics::Haptics>().Enabled());
        game.Click(*panel.speedButtons[2]);
        EXPECT_EQ(game.engine.Time().Scale(), 4);
        game.Click(*panel.markings);
        EXPECT_TRUE(engine::Markings::Of(game.engine).Shown());
        EXPECT_FALSE(panel.fullscreen->IsClickable()) << "no window to fill the screen with";

        game.Click(*panel.closeButton);
        EXPECT_FALSE(panel.IsOpen());
    }
    TestGame game(saves);
    game.Launch();
    const auto& audio = game.engine.Service<audio::AudioOutput>();
    EXPECT_TRUE(audio.Muted());
    EXPECT_FLOAT_EQ(audio.PlayerVolume(), 0.7f);
    EXPECT_TRUE(audio.BusMuted(audio::Bus::Music));
    EXPECT_FALSE(game.engine.Service<haptics::Haptics>().Enabled());
    EXPECT_EQ(game.engine.Time().Scale(), 4);
    EXPECT_TRUE(engine::Markings::Of(game.engine).Shown());
    // The panel has not been opened in this launch, so its captions must be set from the saved
    // settings and not by a click.
    EXPECT_EQ(CaptionOf(*PanelOf(game).sound), "Off");
}

TEST(SettingsPanel, VolumeStepsStopAtSilenceAndAtFullVolume) {
    SaveFolder saves;
    TestGame game(saves);
    game.Launch();
    game.Settle();
    SettingsPanel& panel = PanelOf(game);
    game.Click(*panel.openButton);
    EXPECT_FALSE(panel.volumeUp->IsClickable());
    // Ten clicks reach zero; the two beyond must have no effect. The comparison with 0.0f is
    // exact, so a rounding remainder from repeated steps of a tenth would fail.
    for (int i = 0; i < 12; ++i) game.Click(*panel.volumeDown);
    EXPECT_EQ(game.engine.Service<audio::AudioOutput>().PlayerVolume(), 0.0f);
    EXPECT_EQ(panel.volumeText->GetText(), "0%");
    EXPECT_FALSE(panel.volumeDown->IsClickable());
    for (int i = 0; i < 10; ++i) game.Click(*panel.volumeUp);
    EXPECT_EQ(game.engine.Service<audio::AudioOutput>().PlayerVolume(), 1.0f)
        << "ten steps down and up land where they started";
}

// By keyboard alone: Tab reaches the gear, Return opens the panel, Tab and Return work its
// switches, and Escape closes the panel before it would end the game on the start screen.
TEST(SettingsPanel, TheKeyboardOpensAndWorksThePanelAndEscapeClosesItFirst) {
    SaveFolder saves;
    TestGame game(saves);
    game.Launch();
    game.Settle();
    SettingsPanel& panel = PanelOf(game);
    PressKey(game, engine::Key::Tab);
    PressKey(game, engine::Key::Return);
    ASSERT_TRUE(panel.IsOpen());
    // With the panel open, one Tab lands on the sound switch, and Return turns it off.
    PressKey(game, engine::Key::Tab);
    PressKey(game, engine::Key::Return);
    EXPECT_FALSE(panel.Settings().soundOn);

    PressKey(game, engine::Key::Escape);
    EXPECT_FALSE(panel.IsOpen());
    EXPECT_FALSE(game.engine.QuitRequested());
    PressKey(game, engine::Key::Escape);
    EXPECT_TRUE(game.engine.QuitRequested());
}
