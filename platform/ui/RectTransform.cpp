#include "platform/ui/RectTransform.h"

#include "platform/ui/Placement.h"

namespace ui {

// Defined here so that the type has one home: see PartsOf in DrawOrder.cpp.
RectTransform::~RectTransform() = default;

Rect RectTransform::LocalRect() const {
    const Rect placed = Place(GetObject()).rect;
    return {-placed.size * placement_.pivot, placed.size};
}

Rect RectTransform::CanvasRect() const { return Place(GetObject()).CanvasRect(); }

Rect RectTransform::ScreenRect() const { return ScalingOf(GetObject()).ToScreen(CanvasRect()); }

}  // namespace ui
