#pragma once

#include <functional>

#include "platform/ui/Rect.h"

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace ui {

class Button;
class Canvas;
class Image;
class RectTransform;
class Text;

// One object of a canvas as it is drawn this frame, with its UI parts (null when it has none).
struct DrawnObject {
    engine::SceneObject& object;
    const Canvas& canvas;
    Rect canvasRect;  // canvas units, every scale applied
    Rect screenRect;  // pixels from the top-left corner
    // Pixels from the top-left corner: where it may be drawn and clicked, everywhere unless the
    // masks above it cut that down to the part they share (see RectMask).
    Rect clipRect;
    RectTransform* rect;
    Image* image;
    Button* button;
    Text* text;
};

// Visits every object of the running canvases that is active in the hierarchy and not being
// destroyed, wholly clipped away or not, back to front: canvases in rising sort order (equal orders
// in creation order), each canvas object first and then its subtree depth first, children in build
// order. Pending layouts are brought up to date on the way. The visitor must not change the
// hierarchy.
void ForEachDrawn(engine::Engine& engine, const std::function<void(const DrawnObject&)>& visit);

}  // namespace ui
