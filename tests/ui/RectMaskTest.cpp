#include <gtest/gtest.h>

#include "platform/ui/DrawOrder.h"
#include "platform/ui/HitTest.h"
#include "platform/ui/PointerClicks.h"
#include "platform/ui/RectMask.h"
#include "ui/UiFixture.h"

namespace {

ui::Rect ClipOf(UiScene& ui, const engine::SceneObject& object) {
    ui::Rect clip;
    ui::ForEachDrawn(ui.engine, [&](const ui::DrawnObject& drawn) {
        if (&drawn.object == &object) clip = drawn.clipRect;
    });
    return clip;
}

// A frame 400 x 400 in the middle of the reference screen (pixels 340..740 across, 760..1160
// down) and a button under it that reaches past its top edge.
struct MaskedList : UiScene {
    MaskedList()
        : frame(Rect("Frame", nullptr, {.sizeDelta = {400, 400}})),
          button(CountingButton("Row", clicks, &frame, {0, 200}, {300, 200})) {
        frame.AddComponent<ui::RectMask>();
    }

    engine::SceneObject& frame;
    int clicks = 0;
    ui::Button& button;
};

TEST(RectMask, WhatLiesUnderItIsClickedOnlyInsideItsRectangle) {
    MaskedList ui;
    // A button over the whole screen, behind the frame (which moves last, so it is drawn over
    // it): it takes what the masked row lets through.
    int behind = 0;
    ui.CountingButton("Behind", behind, nullptr, {0, 0}, {1080, 1920});
    ui.frame.SetParent(nullptr);
    ui.frame.SetParent(&ui.canvasObject);

    // The row spans 860 (top edge, past the frame's 760) to 1060 down; the frame cuts it at 760.
    ui::ClickAt(ui.engine, {540, 800});  // inside the frame
    ui::ClickAt(ui.engine, {540, 700});  // on the row, above the frame
    ui.runner.StepFrame();
    EXPECT_EQ(ui.clicks, 1);
    EXPECT_EQ(behind, 1) << "what the mask hides lets the click through";
}

TEST(RectMask, MasksInsideMasksClipToThePartTheyShareAndAnUnmaskedObjectIsNotClipped) {
    MaskedList ui;
    engine::SceneObject& inner =
        ui.Rect("Inner", &ui.frame, {.anchoredPosition = {300, 0}, .sizeDelta = {400, 100}});
    inner.AddComponent<ui::RectMask>();
    engine::SceneObject& leaf = ui.Rect("Leaf", &inner);

    EXPECT_EQ(ClipOf(ui, ui.button.GetObject()), (ui::Rect{{340, 760}, {400, 400}}));
    // The inner mask runs from 640 to 1040 across: the frame ends at 740.
    EXPECT_EQ(ClipOf(ui, leaf), (ui::Rect{{640, 910}, {100, 100}}));
    // The frame itself is cut by nothing above it.
    const ui::Rect unclipped = ClipOf(ui, ui.frame);
    EXPECT_TRUE(unclipped.Contains({-1e6f, -1e6f}) && unclipped.Contains({1e6f, 1e6f}));

    // A switched-off mask clips nothing.
    ui.frame.GetComponent<ui::RectMask>()->SetEnabled(false);
    EXPECT_TRUE(ClipOf(ui, ui.button.GetObject()).Contains({540, 700}));
}

}  // namespace
