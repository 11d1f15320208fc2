/*
 * Lays out rectangles from anchors, pivot, offset, size and scale and compares the result with
 * positions worked out by hand. The first tests use the 1080 x 1920 reference screen, where one
 * canvas unit is one pixel; the last two change the screen size and check the scale that fits the
 * canvas to it. Canvas y runs up from the bottom and screen y down from the top, so a rectangle's
 * screen top is the screen height less its canvas top. Rectangles are read straight after a
 * change, with no frame stepped in between.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/CanvasScaling.h"
#include "platform/ui/Screen.h"
#include "ui/UiFixture.h"

namespace {

// The tolerance of a thousandth of a unit absorbs float rounding from the chained scales; a
// failing component is reported without hiding the other three.
void ExpectRect(const ui::Rect& actual, glm::vec2 min, glm::vec2 size) {
    EXPECT_NEAR(actual.min.x, min.x, 1e-3f);
    EXPECT_NEAR(actual.min.y, min.y, 1e-3f);
    EXPECT_NEAR(actual.size.x, size.x, 1e-3f);
    EXPECT_NEAR(actual.size.y, size.y, 1e-3f);
}

// One placement and the screen rectangle it must give, with the scale applied about the pivot.
struct PlacementCase {
    const char* name;
    ui::RectPlacement placement;
    glm::vec3 scale;
    glm::vec2 screenMin;  // pixels from the top-left of the 1080 x 1920 screen
    glm::vec2 screenSize;
};

TEST(RectTransform, ScreenRectFollowsAnchorsPivotAndScale) {
    // For the top-right corner, the anchor is canvas (1080, 1920) and the offset moves the pivot
    // to (1070, 1900). The pivot is the rectangle's own top-right, so its left is 1070 - 200 = 870
    // and its screen top 1920 - 1900 = 20. When stretched, the size is added to the anchored span:
    // 1080 - 100 = 980 wide, with the margin split evenly, 50 on each side.
    const PlacementCase cases[] = {
        {"centred by default", {}, glm::vec3(1.0f), {490, 910}, {100, 100}},
        {"bottom-left corner",
         {.anchorMin = {0, 0},
          .anchorMax = {0, 0},
          .pivot = {0, 0},
          .anchoredPosition = {10, 20},
          .sizeDelta = {200, 50}},
         glm::vec3(1.0f),
         {10, 1850},
         {200, 50}},
        {"top-right corner",
         {.anchorMin = {1, 1},
          .anchorMax = {1, 1},
          .pivot = {1, 1},
          .anchoredPosition = {-10, -20},
          .sizeDelta = {200, 50}},
         glm::vec3(1.0f),
         {870, 20},
         {200, 50}},
        {"stretched with margins",
         {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {-100, -200}},
         glm::vec3(1.0f),
         {50, 100},
         {980, 1720}},
        {"top bar",
         {.anchorMin = {0, 1},
          .anchorMax = {1, 1},
          .pivot = {0.5f, 1},
          .anchoredPosition = {0, -100},
          .sizeDelta = {0, 120}},
         glm::vec3(1.0f),
         {0, 100},
         {1080, 120}},
        {"doubled about a bottom-left pivot",
         {.anchorMin = {0, 0},
          .anchorMax = {0, 0},
          .pivot = {0, 0},
          .anchoredPosition = {10, 20},
          .sizeDelta = {200, 50}},
         glm::vec3(2.0f),
         {10, 1800},
         {400, 100}},
        {"popping in from zero", {}, glm::vec3(0.0f), {540, 960}, {0, 0}},
        {"squashed about a top pivot",
         {.pivot = {0.5f, 1}, .sizeDelta = {100, 100}},
         glm::vec3(1.2f, 0.5f, 1.0f),
         {480, 960},
         {120, 50}},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case keeps the rectangles of earlier cases out of this one.
        UiScene ui;
        engine::SceneObject& o = ui.Rect("rect", nullptr, c.placement);
        o.GetTransform().SetLocalScale(c.scale);
        ExpectRect(o.GetComponent<ui::RectTransform>()->ScreenRect(), c.screenMin, c.screenSize);
    }
}

TEST(RectTransform, ChildrenResolveInsideTheirScaledParent) {
    UiScene ui;
    engine::SceneObject& parent = ui.Rect("parent", nullptr,
                                          {.anchorMin = {0, 0},
                                           .anchorMax = {0, 0},
                                           .pivot = {0, 0},
                                           .anchoredPosition = {100, 100},
                                           .sizeDelta = {400, 400}});
    // The child's top-right pivot sits on the parent's top-right corner, canvas (500, 500), so its
    // lower corner is at 400 on both axes.
    engine::SceneObject& child = ui.Rect(
        "child", &parent,
        {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .pivot = {1, 1}, .sizeDelta = {100, 100}});
    const auto& childRect = *child.GetComponent<ui::RectTransform>();
    ExpectRect(childRect.CanvasRect(), {400, 400}, {100, 100});

    // Halving the parent about its bottom-left pivot pulls its top-right child in and halves it.
    parent.GetTransform().SetLocalScale(glm::vec3(0.5f));
    // The parent now ends at 100 + 400 * 0.5 = 300, and the child's 100 units shrink to 50, from
    // 250 to 300.
    ExpectRect(childRect.CanvasRect(), {250, 250}, {50, 50});
    // The same rectangle seen from the top: its upper edge at canvas 300 is 1920 - 300 = 1620
    // down.
    ExpectRect(childRect.ScreenRect(), {250, 1620}, {50, 50});
    // Scale does not change the size the layout works with.
    EXPECT_EQ(childRect.Size(), glm::vec2(100, 100));

    // The child's own scale works about its top-right pivot, inside the halved parent.
    child.GetTransform().SetLocalScale(glm::vec3(2.0f));
    // The pivot stays at (300, 300); the scales multiply to 0.5 * 2 = 1, so the full 100 units
    // reach back to 200.
    ExpectRect(childRect.CanvasRect(), {200, 200}, {100, 100});
}

TEST(RectTransform, ObjectWithoutRectFillsItsParent) {
    UiScene ui;
    engine::SceneObject& parent = ui.Rect(
        "parent", nullptr,
        {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0}, .sizeDelta = {400, 400}});
    engine::SceneObject& holder = ui.engine.CreateObject("holder", &parent);
    // The holder takes the parent's 400 x 400 and halves it about the middle, (200, 200), which
    // leaves 100 to 300 for the child to fill.
    holder.GetTransform().SetLocalScale(glm::vec3(0.5f));
    engine::SceneObject& child = ui.Rect("child", &holder, ui::RectPlacement::Fill());
    ExpectRect(child.GetComponent<ui::RectTransform>()->CanvasRect(), {100, 100}, {200, 200});
}

TEST(RectTransform, LocalRectIsRelativeToThePivot) {
    UiScene ui;
    engine::SceneObject& o =
        ui.Rect("rect", nullptr, {.pivot = {0.25f, 1}, .sizeDelta = {200, 100}});
    // The pivot is the origin: a quarter of the 200 width lies to its left, and the whole 100
    // height below it.
    ExpectRect(o.GetComponent<ui::RectTransform>()->LocalRect(), {-50, -100}, {200, 100});
}

TEST(Canvas, FitsTheReferenceResolutionIntoAnyScreenAndCoversIt) {
    struct ScalingCase {
        glm::vec2 screen;
        float scale;
    };
    // The scale is the smaller of width / 1080 and height / 1920. At 960 x 540 these are 0.889 and
    // 0.281, so the height wins; at 540 x 1920 they are 0.5 and 1, so the canvas becomes 1080 x
    // 3840 units.
    const ScalingCase cases[] = {
        {{1080, 1920}, 1.0f},
        {{540, 960}, 0.5f},
        // Wider than the reference aspect: the height decides.
        {{960, 540}, 540.0f / 1920.0f},
        {{2160, 1920}, 1.0f},
        // Narrower: the width does.
        {{540, 1920}, 0.5f},
    };
    for (const ScalingCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
        const ui::CanvasScaling s = ui::CanvasScaling::For(c.screen);
        EXPECT_NEAR(s.scale, c.scale, 1e-5f);
        // The canvas covers the screen exactly, and holds the whole reference resolution.
        EXPECT_NEAR(s.CanvasSize().x * s.scale, c.screen.x, 1e-2f);
        EXPECT_NEAR(s.CanvasSize().y * s.scale, c.screen.y, 1e-2f);
        // The spare axis may grow past the reference but neither may fall below it; the margin
        // only allows for rounding.
        EXPECT_GE(s.CanvasSize().x, ui::kReferenceResolution.x - 1e-2f);
        EXPECT_GE(s.CanvasSize().y, ui::kReferenceResolution.y - 1e-2f);
    }
}

TEST(Canvas, RectanglesFollowTheScreenSize) {
    UiScene ui;
    engine::SceneObject& corner = ui.Rect(
        "corner", nullptr,
        {.anchorMin = {1, 0}, .anchorMax = {1, 0}, .pivot = {1, 0}, .sizeDelta = {200, 100}});
    engine::SceneObject& middle = ui.Rect("middle", nullptr, {.sizeDelta = {200, 100}});
    // Half the reference size gives scale 0.5: the 200 x 100 corner becomes 100 x 50 pixels,
    // starting at 540 - 100 = 440 and 960 - 50 = 910.
    ui::Screen::Of(ui.engine).SetSize({540, 960});
    ExpectRect(corner.GetComponent<ui::RectTransform>()->ScreenRect(), {440, 910}, {100, 50});

    // A landscape screen: the canvas keeps its height and widens; the corner stays in the
    // corner and the middle in the middle, at the scale the height gives.
    ui::Screen::Of(ui.engine).SetSize({1920, 1080});
    // This is 0.5625, so the corner is 112.5 x 56.25 pixels and the canvas about 3413 units wide.
    const float s = 1080.0f / 1920.0f;
    ExpectRect(corner.GetComponent<ui::RectTransform>()->ScreenRect(),
               {1920 - 200 * s, 1080 - 100 * s}, {200 * s, 100 * s});
    ExpectRect(middle.GetComponent<ui::RectTransform>()->ScreenRect(),
               {960 - 100 * s, 540 - 50 * s}, {200 * s, 100 * s});
}

}  // namespace
