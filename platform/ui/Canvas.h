#pragma once

#include <glm/vec2.hpp>

#include "platform/core/Behaviour.h"
#include "platform/ui/CanvasScaling.h"

namespace ui {

// The root of a UI: the rectangles under its object are laid out in its canvas units and drawn
// over the 3D scene. Canvases are drawn in rising sort order (equal orders in build order), so
// a higher order is on top and takes clicks first. A canvas under another canvas counts as
// part of the outer one. The canvas object's own transform, and a RectTransform on it, are
// not applied: the canvas is always the whole screen.
class Canvas final : public engine::Behaviour {
public:
    explicit Canvas(int sortOrder = 0) : sortOrder_(sortOrder) {}

    [[nodiscard]] int SortOrder() const { return sortOrder_; }
    void SetSortOrder(int sortOrder) { sortOrder_ = sortOrder; }
    // How this canvas maps onto the current screen size: see CanvasScaling.
    [[nodiscard]] CanvasScaling Scaling() const;
    [[nodiscard]] glm::vec2 Size() const { return Scaling().CanvasSize(); }

protected:
    void OnCreate() override;

private:
    int sortOrder_;
};

}  // namespace ui
