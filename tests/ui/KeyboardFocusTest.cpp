/*
 * Drives keyboard focus over three buttons with queued keys, one frame stepped per key, and reads
 * back the focused index, the halos and the click counts. The second test covers the buttons with
 * a panel and later pauses the game, to tell which of the two stops the keys. A scene starts with
 * no focus, index -1, so Tab has to come before Return can press a button.
 */
#include <gtest/gtest.h>

#include "platform/ui/KeyboardFocus.h"
#include "ui/UiFixture.h"

namespace {

// Three buttons in a column, the middle one not clickable, each with its halo, and the keys'
// way through them.
struct FocusScene : UiScene {
    // Each button's listener holds a reference to its element here, so the counters must stay in
    // place while the buttons can be clicked.
    int clicks[3] = {0, 0, 0};
    ui::KeyboardFocus* focus = nullptr;

    FocusScene() {
        focus = &engine.CreateObject("keys").AddComponent<ui::KeyboardFocus>();
        for (int i = 0; i < 3; ++i) {
            engine::SceneObject& halo = Rect("halo", nullptr);
            halo.SetActive(false);
            // Centres at 400, 0 and -400 with the default height of 300 leave gaps of 100, so no
            // button covers another.
            ui::Button& button = CountingButton("button", clicks[i], nullptr,
                                                {0.0f, 400.0f - 400.0f * static_cast<float>(i)});
            focus->entries.push_back({button, halo});
        }
        focus->entries[1].button->SetClickable(false);
        runner.StepFrame();
    }

    void Press(engine::Key key) {
        engine.GetInput().QueueKeyDown(key);
        runner.StepFrame();
    }
    [[nodiscard]] bool HaloShown(int i) const {
        return focus->entries[static_cast<size_t>(i)].halo->ActiveSelf();
    }
};

TEST(KeyboardFocus, TabAndTheArrowsGoRoundTheButtonsAClickCouldReachAndReturnPressesOne) {
    FocusScene scene;
    EXPECT_EQ(scene.focus->Focused(), -1);
    scene.Press(engine::Key::Return);
    EXPECT_EQ(scene.clicks[0] + scene.clicks[2], 0) << "nothing has the focus yet";

    scene.Press(engine::Key::Tab);
    EXPECT_EQ(scene.focus->Focused(), 0);
    EXPECT_TRUE(scene.HaloShown(0));
    scene.Press(engine::Key::Down);
    EXPECT_EQ(scene.focus->Focused(), 2) << "the button that cannot be pressed is passed over";
    EXPECT_FALSE(scene.HaloShown(0));
    EXPECT_TRUE(scene.HaloShown(2));
    scene.Press(engine::Key::Right);
    EXPECT_EQ(scene.focus->Focused(), 0) << "round to the first";
    scene.Press(engine::Key::BackTab);
    EXPECT_EQ(scene.focus->Focused(), 2);
    // Going backwards from 2 skips the unclickable 1 as well and lands on 0.
    scene.Press(engine::Key::Up);
    EXPECT_EQ(scene.focus->Focused(), 0);

    scene.Press(engine::Key::Return);
    scene.Press(engine::Key::Space);
    EXPECT_EQ(scene.clicks[0], 2);
    EXPECT_EQ(scene.clicks[2], 0);
}

TEST(KeyboardFocus, APanelOverTheButtonsTakesTheKeysAwayAndAPauseDoesNot) {
    FocusScene scene;
    scene.Press(engine::Key::Tab);
    engine::SceneObject& panel = scene.Panel("panel");
    scene.Press(engine::Key::Return);
    EXPECT_EQ(scene.clicks[0], 0);
    EXPECT_EQ(scene.focus->Focused(), -1);
    EXPECT_FALSE(scene.HaloShown(0));

    // The panel cleared the focus, so Tab has to find button 0 again, now in paused time, before
    // Return can click it.
    panel.SetActive(false);
    scene.engine.Time().SetPaused(true);
    scene.Press(engine::Key::Tab);
    scene.Press(engine::Key::Return);
    EXPECT_EQ(scene.clicks[0], 1);
}

}  // namespace
