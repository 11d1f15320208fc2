/*
 * Stacks the active children by rewriting each one's anchors, size delta and anchored position,
 * then keeps a snapshot of the outcome. A later check lays out again if a setter raised the flag
 * or a fresh snapshot differs from the kept one. That check runs from a render-stage frame hook
 * held between OnEnable and OnDisable, and both layout calls return at once while a layout is in
 * progress.
 */
#include "platform/ui/VerticalLayoutGroup.h"

#include "platform/core/Engine.h"
#include "platform/ui/Placement.h"
#include "platform/ui/RectTransform.h"

namespace ui {

// Defined here so that the type has one home: see PartsOf in DrawOrder.cpp.
VerticalLayoutGroup::~VerticalLayoutGroup() = default;

void VerticalLayoutGroup::SetSpacing(float spacing) {
    spacing_ = spacing;
    settingsChanged_ = true;
}

void VerticalLayoutGroup::SetPadding(const Padding& padding) {
    padding_ = padding;
    settingsChanged_ = true;
}

void VerticalLayoutGroup::SetAlignment(ChildAlignment alignment) {
    alignment_ = alignment;
    settingsChanged_ = true;
}

void VerticalLayoutGroup::SetControlsChildWidth(bool control) {
    controlChildWidth_ = control;
    settingsChanged_ = true;
}

std::vector<RectTransform*> VerticalLayoutGroup::LaidOutChildren() const {
    std::vector<RectTransform*> laidOut;
    for (const engine::SceneObject* child : GetObject().Children()) {
        if (!child->ActiveSelf() || child->DestroyQueued()) continue;
        if (auto* rect = child->GetComponent<RectTransform>()) laidOut.push_back(rect);
    }
    return laidOut;
}

// Children are stored in stacking order, so a reorder alone makes two snapshots unequal.
VerticalLayoutGroup::Snapshot VerticalLayoutGroup::TakeSnapshot() const {
    Snapshot snapshot;
    snapshot.ownSize = Place(GetObject()).rect.size;
    for (const RectTransform* r : LaidOutChildren()) {
        const RectPlacement& p = r->Placement();
        snapshot.children.push_back(
            {r, p.anchorMin, p.anchorMax, p.pivot, p.anchoredPosition, p.sizeDelta});
    }
    return snapshot;
}

void VerticalLayoutGroup::LayOut() {
    if (layingOut_) return;
    layingOut_ = true;
    const glm::vec2 area = Place(GetObject()).rect.size;
    const float innerWidth = area.x - padding_.left - padding_.right;
    float top = padding_.top;
    for (RectTransform* child : LaidOutChildren()) {
        const RectPlacement& p = child->Placement();
        // The size the child has now, whatever its anchors were: the span it is given between
        // its anchors in this rectangle plus its size delta.
        glm::vec2 size = area * (p.anchorMax - p.anchorMin) + p.sizeDelta;
        if (controlChildWidth_) size.x = innerWidth;
        float left = padding_.left;
        // With an inner width of 200 and a child 100 wide, centring adds 50. A child wider than
        // the inner width gets a negative shift and sticks out on both sides.
        if (alignment_ == ChildAlignment::UpperCenter) left += (innerWidth - size.x) * 0.5f;
        if (alignment_ == ChildAlignment::UpperRight) left += innerWidth - size.x;

        RectPlacement placed = p;
        placed.anchorMin = {0.0f, 1.0f};
        placed.anchorMax = {0.0f, 1.0f};
        // With both anchors on one point the span between them is zero, so the size delta is the
        // whole size and the next pass reads the same size back.
        placed.sizeDelta = size;
        // The position runs from the top-left anchor to the pivot, with y pointing up. A 100 by 40
        // child with a centred pivot, left 10 and top 20, lands at (60, -40).
        placed.anchoredPosition = {left + size.x * p.pivot.x, -(top + size.y * (1.0f - p.pivot.y))};
        child->SetPlacement(placed);
        top += size.y + spacing_;
    }
    // Taken after the children are placed, so the group's own writes do not count as a change at
    // the next check.
    laidOut_ = TakeSnapshot();
    settingsChanged_ = false;
    layingOut_ = false;
}

void VerticalLayoutGroup::LayOutIfChanged() {
    if (layingOut_) return;
    if (settingsChanged_ || TakeSnapshot() != laidOut_) LayOut();
}

void VerticalLayoutGroup::OnEnable() {
    LayOut();
    // The end of the frame, after destructions are carried out and before the canvas is drawn.
    frameHook_ =
        GetEngine().AddFrameHook(engine::FrameStage::Render, [this] { LayOutIfChanged(); });
}

void VerticalLayoutGroup::OnDisable() {
    GetEngine().RemoveFrameHook(frameHook_);
    frameHook_ = 0;
}

}  // namespace ui
