#pragma once

#include <algorithm>
#include <cmath>
#include <glm/vec2.hpp>

#include "platform/ui/Rect.h"

namespace ui {

// The UI is authored for a portrait screen of this many canvas units.
inline constexpr glm::vec2 kReferenceResolution{1080.0f, 1920.0f};

// How one canvas maps onto the screen. The canvas always covers the whole screen; its scale
// (pixels per canvas unit) blends the width ratio and the height ratio of screen to reference
// resolution in log space: match 0 follows the width, 1 the height, 0.5 lies halfway (a screen
// twice as wide and equally tall scales by sqrt 2). So a canvas is exactly 1080 x 1920 units
// whenever the screen has the reference aspect, and only grows or shrinks along the axis that
// the screen stretches otherwise.
struct CanvasScaling {
    float scale = 1.0f;
    glm::vec2 screenSize = kReferenceResolution;

    [[nodiscard]] static CanvasScaling For(glm::vec2 screenSize, float matchWidthOrHeight) {
        const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
        const float widthRatio = std::max(screenSize.x, 1.0f) / kReferenceResolution.x;
        const float heightRatio = std::max(screenSize.y, 1.0f) / kReferenceResolution.y;
        const float logScale =
            (1.0f - match) * std::log2(widthRatio) + match * std::log2(heightRatio);
        return {std::exp2(logScale), screenSize};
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
