#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ButtonPresses.h"
#include "platform/ui/HitTest.h"
#include "platform/ui/PointerClicks.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "ui/UiFixture.h"

namespace {

// Each case builds a button A in the middle of the screen, then something over or around it,
// and clicks A's centre once.
struct StackCase {
    const char* name;
    // Runs after A is made and before the click. The counter is for a button B and stays at 0 in
    // cases that make none.
    std::function<void(UiScene&, ui::Button& a, int& bClicks)> cover;
    // Expected counts after one click; 0 for both means that something on top swallowed it.
    int aClicks;
    int bClicks;
};

TEST(InputDispatcher, ClickReachesOnlyTheTopmostClickableButton) {
    const StackCase cases[] = {
        {"nothing over it", [](UiScene&, ui::Button&, int&) {}, 1, 0},
        {"a clickable button over it",
         [](UiScene& ui, ui::Button&, int& b) { ui.CountingButton("B", b); }, 0, 1},
        {"a button that is not clickable over it",
         [](UiScene& ui, ui::Button&, int& b) { ui.CountingButton("B", b).SetClickable(false); }, 0,
         0},
        {"a button under it",
         [](UiScene& ui, ui::Button& a, int& b) {
             ui.CountingButton("B", b);
             // Re-parenting puts A last among the canvas's children: drawn after B, so on top.
             a.GetObject().SetParent(nullptr);
             a.GetObject().SetParent(&ui.canvasObject);
         },
         1, 0},
        {"a panel over it", [](UiScene& ui, ui::Button&, int&) { ui.Panel("panel"); }, 0, 0},
        {"a panel that is no raycast target",
         [](UiScene& ui, ui::Button&, int&) {
             // The panel stays active and enabled; clearing this flag alone lets the click through
             // to A.
             ui.Panel("panel").GetComponent<ui::Image>()->SetRaycastTarget(false);
         },
         1, 0},
        {"a hidden panel",
         [](UiScene& ui, ui::Button&, int&) { ui.Panel("panel").SetActive(false); }, 1, 0},
        {"a panel whose image is switched off",
         [](UiScene& ui, ui::Button&, int&) {
             ui.Panel("panel").GetComponent<ui::Image>()->SetEnabled(false);
         },
         1, 0},
        {"a panel being destroyed",
         [](UiScene& ui, ui::Button&, int&) { ui.engine.Destroy(ui.Panel("panel")); }, 1, 0},
        {"a label over it",
         [](UiScene& ui, ui::Button&, int&) {
             ui.Rect("label", nullptr).AddComponent<ui::Text>("Start");
         },
         1, 0},
        {"its own icon",
         [](UiScene& ui, ui::Button& a, int&) {
             // An image inside the button covers its centre, but the click still counts as A's.
             ui.Rect("icon", &a.GetObject()).AddComponent<ui::Image>();
         },
         1, 0},
        {"a panel on a canvas of higher sort order made before",
         [](UiScene& ui, ui::Button& a, int&) {
             engine::SceneObject& over = ui.engine.CreateObject("Overlay");
             over.AddComponent<ui::Canvas>(1);
             ui.Panel("panel", &over);
             // A moves to a canvas made later: being later does not lift it over a higher order.
             a.GetObject().SetParent(nullptr);
             engine::SceneObject& late = ui.engine.CreateObject("Late");
             late.AddComponent<ui::Canvas>(0);
             a.GetObject().SetParent(&late);
         },
         0, 0},
        {"a panel on a canvas of lower sort order made after",
         [](UiScene& ui, ui::Button&, int&) {
             engine::SceneObject& under = ui.engine.CreateObject("Underlay");
             // Made later than the scene's canvas, yet its lower order keeps the panel beneath A.
             under.AddComponent<ui::Canvas>(-1);
             ui.Panel("panel", &under);
         },
         1, 0},
    };
    for (const StackCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case, so that nothing one case puts over A reaches the next.
        UiScene ui;
        int a = 0, b = 0;
        ui::Button& buttonA = ui.CountingButton("A", a);
        c.cover(ui, buttonA, b);
        // Placed after the cover step, which may have moved A to another canvas.
        ui::Click(buttonA);
        ui.runner.StepFrame();
        EXPECT_EQ(a, c.aClicks);
        EXPECT_EQ(b, c.bClicks);
    }
}

// A behaviour that notes the frame in which a button's click ran relative to its own calls.
class FrameWatcher final : public engine::Behaviour {
public:
    int framesSeen = 0;

protected:
    void OnFrame() override { ++framesSeen; }
};

TEST(InputDispatcher, ClickActsAtTheNextFrameInputStage) {
    UiScene ui;
    auto& watcher = ui.engine.CreateObject("watcher").AddComponent<FrameWatcher>();
    int clicks = 0;
    ui::Button& button = ui.CountingButton("A", clicks);
    // Tells a click that never ran from one that ran before any frame call.
    int framesSeenAtClick = -1;
    button.AddListener([&] { framesSeenAtClick = watcher.framesSeen; });
    ui.runner.StepFrame();

    const glm::vec2 at = ui::Click(button);
    // The middle of a 1080 by 1920 screen.
    EXPECT_EQ(at, glm::vec2(540, 960));
    EXPECT_EQ(clicks, 0);
    ui.runner.StepFrame();
    EXPECT_EQ(clicks, 1);
    // One frame was stepped before the click. Had the listener run after this frame's OnFrame, it
    // would have seen 2.
    EXPECT_EQ(framesSeenAtClick, 1);  // before this frame's frame calls
    ui.runner.StepFrame();
    EXPECT_EQ(clicks, 1);  // a click acts once
}

TEST(InputDispatcher, ClickPositionsScaleWithTheScreen) {
    UiScene ui;
    ui::Screen::Of(ui.engine).SetSize({540, 960});
    int a = 0, b = 0;
    ui.CountingButton("A", a, nullptr, {-300, 0}, {200, 200});
    // The centre lies at 540 + 300 = 840 on the canvas and the button spans 740 to 940. Taken
    // unscaled, the click at 420 would miss both buttons, as A spans 140 to 340.
    ui.CountingButton("B", b, nullptr, {300, 0}, {200, 200});
    // Canvas point (840, 960) is pixel (420, 480) on the half-size screen.
    ui::ClickAt(ui.engine, {420, 480});
    ui::ClickAt(ui.engine, {540 / 2.0f, 10});  // over nothing
    ui.runner.StepFrame();
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
}

// A press and the release after it click a button only when both land on it, whether the
// player taps or holds across frames; while held, only the pressed button looks held, and only
// while the pointer is over it.
TEST(InputDispatcher, APressAndItsReleaseClickOnlyTheButtonBothLandOn) {
    // Pixels of the reference-size screen: A's centre, another point inside A, B's centre, and a
    // point over nothing.
    const glm::vec2 onA{240, 960}, elsewhereOnA{330, 1040}, onB{840, 960}, onNothing{540, 200};
    struct PressCase {
        const char* name;
        glm::vec2 press;
        glm::vec2 release;
        int framesHeld;
        int aClicks;
        int bClicks;
    };
    const PressCase cases[] = {
        {"a tap on A", onA, onA, 0, 1, 0},
        {"held on A for a while", onA, onA, 5, 1, 0},
        {"pressed on A, let go elsewhere on A", onA, elsewhereOnA, 5, 1, 0},
        {"pressed on A, let go on B", onA, onB, 5, 0, 0},
        {"pressed on A, let go on B in the same frame", onA, onB, 0, 0, 0},
        {"pressed on A, let go over nothing", onA, onNothing, 5, 0, 0},
        {"pressed over nothing, let go on A", onNothing, onA, 5, 0, 0},
    };
    for (const PressCase& c : cases) {
        SCOPED_TRACE(c.name);
        UiScene ui;
        int a = 0, b = 0;
        ui::Button& buttonA = ui.CountingButton("A", a, nullptr, {-300, 0}, {200, 200});
        ui.CountingButton("B", b, nullptr, {300, 0}, {200, 200});
        const auto* dispatcher = ui.engine.FindFirstObjectOfType<ui::InputDispatcher>();
        engine::Input& input = ui.engine.GetInput();
        input.SetPointer({c.press, true});
        input.QueuePress(c.press);
        for (int frame = 0; frame < c.framesHeld; ++frame) {
            ui.runner.StepFrame();
            input.SetPointer({c.release, true});
            // It looks held just where letting go clicks it.
            EXPECT_EQ(dispatcher->HeldButton(), c.aClicks ? &buttonA : nullptr);
        }
        input.SetPointer({c.release, false});
        input.QueueRelease(c.release);
        ui.runner.StepFrame();
        EXPECT_EQ(a, c.aClicks);
        EXPECT_EQ(b, c.bClicks);
        EXPECT_EQ(dispatcher->HeldButton(), nullptr);
    }
}

TEST(InputDispatcher, ListenerThatClosesItsPanelLetsTheNextClickThrough) {
    UiScene ui;
    int behind = 0, onPanel = 0;
    ui::Button& back = ui.CountingButton("Back", behind);
    engine::SceneObject& panel = ui.Panel("panel");
    ui::Button& close = ui.CountingButton("Close", onPanel, &panel);
    close.AddListener([&ui, &panel] { ui.engine.Destroy(panel); });

    // Two clicks in one frame: the second comes after the panel is gone from the screen.
    ui::Click(close);
    // Back lies under the panel, so this click gets through only if its target is looked up after
    // the first click's listener has run.
    ui::Click(back);
    ui.runner.StepFrame();
    EXPECT_EQ(onPanel, 1);
    EXPECT_EQ(behind, 1);
    ui.runner.StepFrame();
    // The destroy has been carried out by now, and the buttons carry no image of their own.
    EXPECT_EQ(ui.engine.FindFirstObjectOfType<ui::Image>(), nullptr);
}

TEST(InputDispatcher, ListenerThatSwitchesTheDispatcherOffEndsTheFramesClicks) {
    UiScene ui;
    int clicks = 0;
    ui::Button& button = ui.CountingButton("A", clicks);
    auto* dispatcher = ui.engine.FindFirstObjectOfType<ui::InputDispatcher>();
    button.AddListener([dispatcher] { dispatcher->GetObject().SetActive(false); });
    ui::Click(button);
    // Already waiting when the first click's listener runs, and dropped once the dispatcher is
    // off.
    ui::Click(button);
    ui.runner.StepFrame();
    EXPECT_EQ(clicks, 1);
    ui::Click(button);
    ui.runner.StepFrame();
    EXPECT_EQ(clicks, 1);
}

TEST(InputDispatcher, TwoDispatchersRouteEachClickOnce) {
    UiScene ui;
    engine::SceneObject& second = ui.engine.CreateObject("Dispatcher kept across loads");
    // Both dispatchers are active in the same frame; if each handled the click, the count would be
    // 2.
    second.AddComponent<ui::InputDispatcher>();
    int clicks = 0;
    ui::Button& button = ui.CountingButton("A", clicks);
    ui::Click(button);
    ui.runner.StepFrame();
    EXPECT_EQ(clicks, 1);

    // The first one goes: the other takes over.
    ui.engine.Destroy(ui.engine.FindFirstObjectOfType<ui::InputDispatcher>()->GetObject());
    // The destroy is carried out in this frame, which leaves only the second dispatcher for the
    // next click.
    ui.runner.StepFrame();
    ui::Click(button);
    ui.runner.StepFrame();
    EXPECT_EQ(clicks, 2);
}

TEST(Button, BoundTwiceCarriesOneListener) {
    UiScene ui;
    int recipeClicks = 0, boundClicks = 0;
    ui::Button& button = ui.CountingButton("Start", recipeClicks);
    for (int bind = 0; bind < 2; ++bind) {
        // Without this the button would end up with three listeners: the counter it was made with
        // and one from each round.
        button.RemoveAllListeners();
        button.AddListener([&boundClicks] { ++boundClicks; });
    }
    EXPECT_EQ(button.ListenerCount(), 1);
    ui::Click(button);
    ui.runner.StepFrame();
    EXPECT_EQ(recipeClicks, 0);
    EXPECT_EQ(boundClicks, 1);
}

TEST(Button, ListenersChangedDuringAClickApplyFromTheNextClick) {
    UiScene ui;
    ui::Button& button = ui.engine.CreateObject("button").AddComponent<ui::Button>();
    int firstRuns = 0, rebound = 0, later = 0, capturedSeen = 0;
    // Removing every listener, itself included, while it runs: its captures must outlive the call.
    button.AddListener([&, marker = std::make_shared<int>(7)] {
        ++firstRuns;
        button.RemoveAllListeners();
        button.AddListener([&] { ++rebound; });
        // Read after the listener has removed itself. If removal destroyed the running closure,
        // this would touch freed memory.
        capturedSeen = *marker;
    });
    button.AddListener([&] { ++later; });

    // Runs the listeners that were bound when it was called: the first and the later one, not the
    // one added on the way.
    button.Press();
    EXPECT_EQ(firstRuns, 1);
    EXPECT_EQ(capturedSeen, 7);
    EXPECT_EQ(later, 1);    // was bound when the click came
    EXPECT_EQ(rebound, 0);  // was not
    EXPECT_EQ(button.ListenerCount(), 1);

    button.Press();
    EXPECT_EQ(firstRuns, 1);
    EXPECT_EQ(rebound, 1);
    EXPECT_EQ(later, 1);
}

TEST(Button, NotClickableRunsNoListener) {
    UiScene ui;
    int clicks = 0;
    ui::Button& button = ui.CountingButton("A", clicks);
    button.SetClickable(false);
    // The button is still the topmost target but acts on nothing, which is why it blocks whatever
    // lies under it.
    EXPECT_EQ(ui::ButtonActingOnClickAt(ui.engine, ui::ScreenCentre(button)), nullptr);
    EXPECT_EQ(ui::TopmostClickTargetAt(ui.engine, ui::ScreenCentre(button)), &button.GetObject());
    // Press checks the flag too, so calling it without the dispatcher runs no listener either.
    button.Press();
    EXPECT_EQ(clicks, 0);
    button.SetClickable(true);
    button.Press();
    EXPECT_EQ(clicks, 1);
}

}  // namespace

namespace {

// Writes each press it hears into a journal shared with the buttons' own listeners.
class PressJournal final : public ui::ButtonPresses::Listener {
public:
    explicit PressJournal(std::vector<std::string>& journal) : journal_(journal) {}
    void ButtonPressed(const ui::Button& button) override {
        journal_.push_back("pressed " + button.GetObject().Name());
    }

private:
    std::vector<std::string>& journal_;
};

}  // namespace

TEST(ButtonPresses, HearEveryClickThatAButtonActsOnBeforeItsListenersRun) {
    UiScene ui;
    ui::ButtonPresses& presses = ui::ButtonPresses::Install(ui.engine);
    EXPECT_EQ(&ui::ButtonPresses::Install(ui.engine), &presses);
    std::vector<std::string> journal;
    PressJournal heard(journal);
    presses.AddListener(heard);

    int clicks = 0;
    ui::Button& start = ui.CountingButton("Start", clicks, nullptr, {-300.0f, 0.0f});
    start.AddListener([&] { journal.push_back("start listener"); });
    int greyClicks = 0;
    ui::Button& grey = ui.CountingButton("Grey", greyClicks, nullptr, {300.0f, 0.0f});
    grey.SetClickable(false);

    ui::Click(start);
    ui.runner.StepFrame();
    grey.Press();  // pressed from code, past the dispatcher
    EXPECT_EQ(journal, (std::vector<std::string>{"pressed Start", "start listener"}))
        << "a button that is not clickable does nothing, so makes no press";

    presses.RemoveListener(heard);
    ui::Click(start);
    ui.runner.StepFrame();
    EXPECT_EQ(journal.size(), 3u);
    EXPECT_EQ(clicks, 2);
}
