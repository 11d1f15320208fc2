/*
 * Resolves UI rectangles from the canvas down. PlaceCanvas gives the starting rectangle and
 * PlaceUnder derives a child from its parent's result, keeping the unscaled rectangle apart from
 * the scale and offset gathered on the way. Place does this for one object by climbing to its
 * outermost canvas and walking back down through PlaceUnder.
 */
#include "platform/ui/Placement.h"

#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace ui {

PlacedRect PlaceCanvas(glm::vec2 canvasSize) { return {{{0.0f, 0.0f}, canvasSize}, {}}; }

PlacedRect PlaceUnder(const PlacedRect& parent, const RectTransform* rect, glm::vec2 localScale) {
    const Rect& area = parent.rect;
    glm::vec2 size, pivot, pivotPoint;
    if (rect) {
        const RectPlacement& p = rect->Placement();
        const glm::vec2 anchorLo = area.min + area.size * p.anchorMin;
        const glm::vec2 anchorHi = area.min + area.size * p.anchorMax;
        // With a parent from 0 to 1080, anchors 0 and 1 and a sizeDelta of -40, the width is 1040;
        // a pivot of 0.5 with no anchoredPosition lies at 540, so the left edge is 20.
        size = anchorHi - anchorLo + p.sizeDelta;
        pivot = p.pivot;
        pivotPoint = anchorLo + (anchorHi - anchorLo) * pivot + p.anchoredPosition;
    } else {
        size = area.size;
        pivot = {0.5f, 0.5f};
        pivotPoint = area.Centre();
    }
    PlacedRect placed;
    placed.rect = {pivotPoint - size * pivot, size};
    // Scaling about the pivot: own point x lands at pivot + scale * (x - pivot) in the parent.
    placed.space.scale = parent.space.scale * localScale;
    // With an unscaled parent, a pivot at 540 and a local scale of 0.5, the offset is 270: the
    // pivot stays at 270 + 270 = 540, while a left edge at 20 moves to 280.
    placed.space.offset =
        parent.space.offset + parent.space.scale * pivotPoint * (1.0f - localScale);
    return placed;
}

const Canvas* CanvasOf(const engine::SceneObject& object) {
    const Canvas* outermost = nullptr;
    for (const engine::SceneObject* o = &object; o; o = o->Parent())
        if (const Canvas* c = o->GetComponent<Canvas>()) outermost = c;
    return outermost;
}

CanvasScaling ScalingOf(const engine::SceneObject& object) {
    if (const Canvas* canvas = CanvasOf(object)) return canvas->Scaling();
    return CanvasScaling::For(Screen::Of(object.GetEngine()).Size());
}

namespace {

glm::vec2 ScaleOf(const engine::SceneObject& object) {
    const glm::vec3& s = object.GetTransform().LocalScale();
    return {s.x, s.y};
}

void BringLayoutUpToDate(const engine::SceneObject& parent) {
    if (auto* group = parent.GetComponent<VerticalLayoutGroup>();
        group && group->IsActiveAndEnabled())
        group->LayOutIfChanged();
}

}  // namespace

PlacedRect Place(const engine::SceneObject& object) {
    // From the object up to its outermost canvas (or its root when there is none).
    std::vector<const engine::SceneObject*> chain;
    size_t canvasAt = 0;
    bool underCanvas = false;
    for (const engine::SceneObject* o = &object; o; o = o->Parent()) {
        chain.push_back(o);
        if (o->GetComponent<Canvas>()) {
            // Overwritten at each canvas met on the climb, so the outermost one remains.
            canvasAt = chain.size() - 1;
            underCanvas = true;
        }
    }
    PlacedRect placed;
    size_t next;
    if (underCanvas) {
        placed = PlaceCanvas(chain[canvasAt]->GetComponent<Canvas>()->Size());
        next = canvasAt;  // the canvas object is the canvas rectangle itself
    } else {
        placed = PlaceCanvas(ScalingOf(object).CanvasSize());
        // One past the root, so that the root itself is also placed, unlike a canvas object.
        next = chain.size();
    }
    while (next > 0) {
        --next;
        const engine::SceneObject& o = *chain[next];
        // The parent's layout runs before this object's RectTransform is read; the root has no
        // parent to update.
        if (next + 1 < chain.size()) BringLayoutUpToDate(*chain[next + 1]);
        placed = PlaceUnder(placed, o.GetComponent<RectTransform>(), ScaleOf(o));
    }
    return placed;
}

}  // namespace ui
