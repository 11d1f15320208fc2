#pragma once

#include <glm/vec2.hpp>

#include "platform/ui/CanvasScaling.h"
#include "platform/ui/Rect.h"

namespace engine {
class SceneObject;
}

namespace ui {

class Canvas;
class RectTransform;

// Maps a rectangle's own coordinates to canvas units: the scales of the rectangle and of
// everything above it, about their pivots.
struct UiSpace {
    glm::vec2 scale{1.0f};
    glm::vec2 offset{0.0f};

    [[nodiscard]] glm::vec2 ToCanvas(glm::vec2 point) const { return offset + scale * point; }
    [[nodiscard]] Rect ToCanvas(const Rect& rect) const {
        return Rect::FromCorners(ToCanvas(rect.min), ToCanvas(rect.Max()));
    }
};

// A rectangle resolved in its own coordinates (which are its parent's, before its own scale),
// with the map from those coordinates to the canvas.
struct PlacedRect {
    Rect rect;
    UiSpace space;

    [[nodiscard]] Rect CanvasRect() const { return space.ToCanvas(rect); }
};

// The canvas's own rectangle: the whole canvas, unscaled.
[[nodiscard]] PlacedRect PlaceCanvas(glm::vec2 canvasSize);
// A child inside its parent's resolved rectangle. `rect` may be null: the child then fills
// the parent. `localScale` is the child object's local scale.
[[nodiscard]] PlacedRect PlaceUnder(const PlacedRect& parent, const RectTransform* rect,
                                    glm::vec2 localScale);

// The outermost canvas holding the object (the object itself included), or null.
[[nodiscard]] const Canvas* CanvasOf(const engine::SceneObject& object);
// How the object's canvas meets the screen; an object under no canvas is placed as if its
// root carried a default canvas.
[[nodiscard]] CanvasScaling ScalingOf(const engine::SceneObject& object);
// Resolves an object's rectangle from its canvas down, bringing pending layouts of the layout
// groups above it up to date first, so that what is read is what the next frame draws.
[[nodiscard]] PlacedRect Place(const engine::SceneObject& object);

}  // namespace ui
