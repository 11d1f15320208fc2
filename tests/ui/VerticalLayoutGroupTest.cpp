/*
 * Checks how a vertical group places its active children: from the top padding down, one spacing
 * apart, aligned within the padded width. Some tests ask for the layout directly, others rely on
 * frame steps, on switching the group back on or on a click to bring it up to date. Expected
 * values are screen edges or anchored positions; after a layout the latter run from the group's
 * top-left corner to the row's pivot, negative downwards.
 */
#include <gtest/gtest.h>

#include "platform/ui/PointerClicks.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "ui/UiFixture.h"

namespace {

// A 600 x 1000 group whose top-left corner is the canvas's top-left corner, so canvas
// distances from its top are screen y.
struct LayoutScene : UiScene {
    LayoutScene()
        : groupObject(Rect("group", nullptr,
                           {.anchorMin = {0, 1},
                            .anchorMax = {0, 1},
                            .pivot = {0, 1},
                            .sizeDelta = {600, 1000}})),
          group(groupObject.AddComponent<ui::VerticalLayoutGroup>()) {
        group.SetPadding({.left = 10, .right = 30, .top = 20});
        group.SetSpacing(5);
    }

    // The default anchors coincide, so the size delta is the row's full size.
    ui::RectTransform& Row(const std::string& name, glm::vec2 size) {
        // Rows come centred in the group, as a template would place them.
        return *Rect(name, &groupObject, {.sizeDelta = size}).GetComponent<ui::RectTransform>();
    }

    // Must stay declared before the group: members are initialised in declaration order, and the
    // group is added to this object.
    engine::SceneObject& groupObject;
    ui::VerticalLayoutGroup& group;
};

float Top(const ui::RectTransform& r) { return r.ScreenRect().min.y; }
float Left(const ui::RectTransform& r) { return r.ScreenRect().min.x; }

TEST(VerticalLayoutGroup, StacksActiveChildrenFromTheTop) {
    LayoutScene ui;
    ui::RectTransform& first = ui.Row("first", {200, 100});
    ui::RectTransform& hidden = ui.Row("hidden", {200, 70});
    ui::RectTransform& stretched = *ui.Rect("stretched", &ui.groupObject,
                                            {.anchorMin = {0, 0.5f},
                                             .anchorMax = {1, 0.5f},
                                             .pivot = {0.25f, 0.75f},
                                             .sizeDelta = {-100, 50}})
                                        .GetComponent<ui::RectTransform>();
    ui::RectTransform& last = ui.Row("last", {200, 80});
    hidden.GetObject().SetActive(false);
    ui.group.LayOut();

    // Tops add up as padding 20, then 20 + 100 + 5 = 125, then 125 + 50 + 5 = 180. Counting the
    // hidden row would push the stretched one to 200.
    EXPECT_EQ(Top(first), 20);
    EXPECT_EQ(Top(stretched), 125);  // the inactive row takes no slot
    EXPECT_EQ(Top(last), 180);
    // A stretched child keeps the width it had, whatever its pivot.
    EXPECT_EQ(stretched.Size(), glm::vec2(500, 50));
    EXPECT_EQ(Left(stretched), 10);

    struct AlignmentCase {
        ui::VerticalLayoutGroup::ChildAlignment alignment;
        float left;
    };
    // Inner width 600 - 10 - 30 = 560.
    for (const AlignmentCase c :
         {AlignmentCase{ui::VerticalLayoutGroup::ChildAlignment::UpperLeft, 10},
          {ui::VerticalLayoutGroup::ChildAlignment::UpperCenter, 190},
          {ui::VerticalLayoutGroup::ChildAlignment::UpperRight, 370}}) {
        // A 200-wide row leaves 360 spare, so its left edge is 10, 10 + 180 = 190 or 10 + 360 =
        // 370.
        ui.group.SetAlignment(c.alignment);
        ui.group.LayOut();
        EXPECT_EQ(Left(first), c.left);
    }
    ui.group.SetControlsChildWidth(true);
    ui.group.LayOut();
    // The row takes the whole inner width and keeps its height. With no width to spare, the
    // UpperRight alignment still in force cannot move it from 10.
    EXPECT_EQ(first.Size(), glm::vec2(560, 100));
    EXPECT_EQ(Left(first), 10);
}

TEST(VerticalLayoutGroup, LaysOutAnewWhenDisabledAndEnabled) {
    LayoutScene ui;
    ui::RectTransform& first = ui.Row("first", {200, 100});
    ui::RectTransform& second = ui.Row("second", {200, 100});
    ui.group.LayOut();
    ASSERT_EQ(Top(second), 125);

    // While the group is off nothing follows the rows, however many frames pass.
    ui.group.SetEnabled(false);
    first.SetSizeDelta({200, 300});
    ui.runner.StepFrames(3);
    // This is the row's centre, 10 + 100 across and 125 + 50 down, unchanged although the first
    // row is now 300 high.
    EXPECT_EQ(second.AnchoredPosition(), glm::vec2(110, -175));

    ui.group.SetEnabled(true);
    // No frame runs after enabling, so the call itself has to lay out: the top is 20 + 300 + 5 =
    // 325 and the centre 375.
    EXPECT_EQ(second.AnchoredPosition(), glm::vec2(110, -375));
    EXPECT_EQ(Top(second), 325);
}

TEST(VerticalLayoutGroup, FollowsChildrenThatChangeWhileRunning) {
    LayoutScene ui;
    ui::RectTransform& first = ui.Row("first", {200, 100});
    ui::RectTransform& second = ui.Row("second", {200, 100});
    ui::RectTransform& third = ui.Row("third", {200, 100});
    ui.runner.StepFrame();

    second.GetObject().SetActive(false);
    ui.runner.StepFrame();
    // The third row moves up into the second slot, from centre 280 to 125 + 50 = 175.
    EXPECT_EQ(third.AnchoredPosition().y, -175);

    ui.engine.Destroy(first.GetObject());
    second.GetObject().SetActive(true);
    ui.runner.StepFrame();
    // With the first row gone the second takes the top slot, centre 20 + 50 = 70, and the third
    // stays in the next one.
    EXPECT_EQ(second.AnchoredPosition().y, -70);
    EXPECT_EQ(third.AnchoredPosition().y, -175);
}

TEST(VerticalLayoutGroup, ButtonClonedIntoTheGroupIsClickedWhereItIsLaidOut) {
    LayoutScene ui;
    int firstClicks = 0, secondClicks = 0;
    ui.CountingButton("first", firstClicks, &ui.groupObject, {}, {200, 100});
    ui.runner.StepFrame();

    // Cloned between frames, the way a board builds its rows: no frame has laid it out yet.
    engine::Template row = [&](engine::Engine& e) -> engine::SceneObject& {
        engine::SceneObject& o = e.CreateObject("second");
        o.AddComponent<ui::RectTransform>(ui::RectPlacement{.sizeDelta = {200, 100}});
        o.AddComponent<ui::Button>().AddListener([&] { ++secondClicks; });
        return o;
    };
    engine::SceneObject& second = *ui.engine.Instantiate(row, ui.groupObject).Get();
    // The click must use the laid-out centre, 10 + 100 across and 125 + 50 down; before any layout
    // the clone would sit at the group's centre, (300, 500).
    EXPECT_EQ(ui::Click(*second.GetComponent<ui::Button>()), glm::vec2(110, 175));
    ui.runner.StepFrame();
    // A zero here shows that the click did not land on the neighbouring row.
    EXPECT_EQ(firstClicks, 0);
    EXPECT_EQ(secondClicks, 1);
}

}  // namespace
