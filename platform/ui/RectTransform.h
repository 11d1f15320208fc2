#pragma once

#include <glm/vec2.hpp>

#include "platform/core/Behaviour.h"
#include "platform/ui/Rect.h"

namespace ui {

// Where a rectangle sits in its parent's rectangle. Anchors are fractions of the parent
// rectangle (0,0 its bottom-left, 1,1 its top-right); the pivot is a fraction of the rectangle
// itself; the anchored position places the pivot relative to the anchors' reference point;
// the size delta is what the rectangle adds to the span between its anchors.
struct RectPlacement {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};

    // A rectangle that covers its parent exactly.
    [[nodiscard]] static RectPlacement Fill() {
        return {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f}};
    }
};

// A UI rectangle. It resolves against the rectangle of its parent object (the canvas's full
// rectangle at the top; a parent object without a RectTransform counts as one that fills its
// own parent), in canvas units with y up. The object's local scale (x and y) scales the
// rectangle and everything under it about its pivot, which is how tweened pops and squashes
// show; its local position and rotation play no part in the UI.
class RectTransform final : public engine::Behaviour {
public:
    explicit RectTransform(const RectPlacement& placement = {}) : placement_(placement) {}
    ~RectTransform() override;

    [[nodiscard]] const RectPlacement& Placement() const { return placement_; }
    void SetPlacement(const RectPlacement& placement) { placement_ = placement; }

    [[nodiscard]] glm::vec2 AnchorMin() const { return placement_.anchorMin; }
    [[nodiscard]] glm::vec2 AnchorMax() const { return placement_.anchorMax; }
    void SetAnchorMin(glm::vec2 anchor) { placement_.anchorMin = anchor; }
    void SetAnchorMax(glm::vec2 anchor) { placement_.anchorMax = anchor; }
    void SetAnchors(glm::vec2 min, glm::vec2 max) {
        placement_.anchorMin = min;
        placement_.anchorMax = max;
    }
    [[nodiscard]] glm::vec2 Pivot() const { return placement_.pivot; }
    void SetPivot(glm::vec2 pivot) { placement_.pivot = pivot; }
    [[nodiscard]] glm::vec2 AnchoredPosition() const { return placement_.anchoredPosition; }
    void SetAnchoredPosition(glm::vec2 position) { placement_.anchoredPosition = position; }
    [[nodiscard]] glm::vec2 SizeDelta() const { return placement_.sizeDelta; }
    void SetSizeDelta(glm::vec2 sizeDelta) { placement_.sizeDelta = sizeDelta; }

    // The rectangle in its own units, before any scale, with the pivot at the origin: its
    // size is the width and height the layout works with.
    [[nodiscard]] Rect LocalRect() const;
    [[nodiscard]] glm::vec2 Size() const { return LocalRect().size; }
    // Where the rectangle lies on its canvas, in canvas units, with every scale applied.
    [[nodiscard]] Rect CanvasRect() const;
    // Where the rectangle lies on the screen, in pixels from the top-left corner.
    [[nodiscard]] Rect ScreenRect() const;
    [[nodiscard]] glm::vec2 ScreenCentre() const { return ScreenRect().Centre(); }

private:
    RectPlacement placement_;
};

}  // namespace ui
