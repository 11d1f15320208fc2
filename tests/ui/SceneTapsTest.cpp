/*
 * Presses and releases the pointer at chosen points and checks who hears of it: the scene's tap
 * listener, the button, or neither. Each case builds its own scene, queues both events, steps one
 * frame and then compares the recorded taps and clicks. No case expects both a tap and a click.
 */
#include <gtest/gtest.h>

#include <glm/vec2.hpp>
#include <vector>

#include "platform/ui/SceneTaps.h"
#include "ui/UiFixture.h"

namespace {

// Keeps each tap's position, so a test can check the number of taps as well as the place.
struct Heard : ui::SceneTaps::Listener {
    std::vector<glm::vec2> taps;
    void SceneTapped(glm::vec2 at) override { taps.push_back(at); }
};

struct TapCase {
    const char* name;
    glm::vec2 press;
    glm::vec2 release;
    bool toldTheScene;
    int buttonClicks;
};

// The screen: a button in the middle (pixels 390 to 690 across, 810 to 1110 down), a panel over
// the top quarter, and a picture that takes no clicks over the bottom quarter.
TEST(SceneTaps, APressAndItsReleaseOnNothingOfTheUiAreATapOnTheScene) {
    // This point is left of the button's edge at 390 and between the panel, which ends at 480
    // down, and the picture, which starts at 1440.
    const glm::vec2 empty{200.0f, 700.0f};
    const glm::vec2 button{540.0f, 960.0f};
    const glm::vec2 panel{540.0f, 200.0f};
    const glm::vec2 picture{540.0f, 1800.0f};
    // The wobble moves about 23 pixels and still counts as a tap, while the drag of 60 does not;
    // the cases leave open where between them the limit lies.
    const TapCase cases[] = {
        {"on empty space", empty, empty, true, 0},
        {"on a picture that takes no clicks", picture, picture, true, 0},
        {"a finger's wobble apart", empty, empty + glm::vec2(16.0f, 16.0f), true, 0},
        {"on the button", button, button, false, 1},
        {"on a panel", panel, panel, false, 0},
        {"a drag across the scene", empty, empty + glm::vec2(0.0f, 60.0f), false, 0},
        {"pressed on the scene, let go on the button", empty, button, false, 0},
        {"pressed on the button, let go on the scene", button, empty, false, 0},
    };
    for (const TapCase& c : cases) {
        SCOPED_TRACE(c.name);
        UiScene ui;
        int clicks = 0;
        ui.CountingButton("button", clicks);
        ui.Rect("panel", nullptr,
                {.anchorMin = {0.0f, 0.75f}, .anchorMax = {1.0f, 1.0f}, .sizeDelta = {0.0f, 0.0f}})
            .AddComponent<ui::Image>();
        ui.Rect("picture", nullptr,
                {.anchorMin = {0.0f, 0.0f}, .anchorMax = {1.0f, 0.25f}, .sizeDelta = {0.0f, 0.0f}})
            .AddComponent<ui::Image>()
            .SetRaycastTarget(false);
        Heard heard;
        ui::SceneTaps::Install(ui.engine).AddListener(heard);
        ui.engine.GetInput().QueuePress(c.press);
        ui.engine.GetInput().QueueRelease(c.release);
        ui.runner.StepFrame();
        EXPECT_EQ(heard.taps.size(), c.toldTheScene ? 1u : 0u);
        // A failed EXPECT_EQ lets the test go on, so the list is checked again before its first
        // element is read.
        if (c.toldTheScene && !heard.taps.empty()) {
            // The tap is reported where the finger lifted: for the wobble (216, 716), not the
            // pressed (200, 700).
            EXPECT_EQ(heard.taps[0], c.release);
        }
        EXPECT_EQ(clicks, c.buttonClicks);
        // The listener is declared after the scene and so destroyed before it; it is taken off
        // first so that the scene isn't left with a dangling reference.
        ui::SceneTaps::Install(ui.engine).RemoveListener(heard);
    }
}

}  // namespace
