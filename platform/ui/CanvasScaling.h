#pragma once

#include <algorithm>
#include <glm/vec2.hpp>

#include "platform/ui/Rect.h"

namespace ui {

// The UI is authored for a portrait screen of this many canvas units.
inline constexpr glm::vec2 kReferenceResolution{1080.0f, 1920.0f};

// How one canvas maps onto the screen. The whole reference resolution always fits the screen:
// the scale (pixels per canvas unit) is the smaller of the width and the height ratio of screen
// to reference resolution. The canvas still covers the whole screen, so it is exactly
// 1080 x 1920 units on a screen of the reference aspect and longer along the axis the screen
// has to spare otherwise: what is anchored to an edge stays at that edge, what is placed from
// the centre keeps its distances, and no two rectangles come closer than the reference layout
// puts them, in any window shape.
struct CanvasScaling {
    float scale = 1.0f;
    glm::vec2 screenSize = kReferenceResolution;

    [[nodiscard]] static CanvasScaling For(glm::vec2 screenSize) {
        const float widthRatio = std::max(screenSize.x, 1.0f) / kReferenceResolution.x;
        const float heightRatio = std::max(screenSize.y, 1.0f) / kReferenceResolution.y;
        return {std::min(widthRatio, heightRatio), screenSize};
    }

    // The canvas's size in canvas units.
    [[nodiscard]] glm::vec2 CanvasSize() const { return screenSize / scale; }

    // Canvas units have their origin at the bottom-left and y up; the screen has its origin at
    // the top-left and y down, as pointer positions come.
    [[nodiscard]] glm::vec2 ToScreen(glm::vec2 canvasPoint) const {
        return {canvasPoint.x * scale, screenSize.y - canvasPoint.y * scale};
    }
    [[nodiscard]] glm::vec2 ToCanvas(glm::vec2 screenPoint) const {
        return {screenPoint.x / scale, (screenSize.y - screenPoint.y) / scale};
    }
    [[nodiscard]] Rect ToScreen(const Rect& canvasRect) const {
        return Rect::FromCorners(ToScreen(canvasRect.min), ToScreen(canvasRect.Max()));
    }
};

}  // namespace ui
