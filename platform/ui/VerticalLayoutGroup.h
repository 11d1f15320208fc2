#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "platform/core/Behaviour.h"

namespace ui {

class RectTransform;

// Stacks the active children of its object top to bottom inside the object's rectangle. Each
// child keeps its own height (and width, unless the group controls widths); the layout points
// the child's anchors at the top-left corner and sets its anchored position and size delta.
// Children without a RectTransform, inactive ones and ones being destroyed are left out.
// Scale plays no part: a child that is popping in takes its full slot.
//
// When it lays out:
//  - when it is enabled, so disabling and enabling the group lays its children out anew;
//  - when asked (LayOut);
//  - at the end of every frame in which it is running and its laid-out children changed
//    (added, removed, activated, deactivated, reordered, resized, moved) or its own size or
//    settings did;
//  - before the toolkit reads a rectangle under it (drawing, click routing, ScreenRect), so a
//    button cloned into the group this frame is clicked where it will be drawn.
class VerticalLayoutGroup final : public engine::Behaviour {
public:
    enum class ChildAlignment { UpperLeft, UpperCenter, UpperRight };
    // The group never resizes itself to its children, so there is no bottom padding.
    struct Padding {
        float left = 0.0f;
        float right = 0.0f;
        float top = 0.0f;
    };

    ~VerticalLayoutGroup() override;

    [[nodiscard]] float Spacing() const { return spacing_; }
    void SetSpacing(float spacing);
    [[nodiscard]] const Padding& GetPadding() const { return padding_; }
    void SetPadding(const Padding& padding);
    [[nodiscard]] ChildAlignment Alignment() const { return alignment_; }
    void SetAlignment(ChildAlignment alignment);
    // When set, every child is as wide as the group less its left and right padding.
    [[nodiscard]] bool ControlsChildWidth() const { return controlChildWidth_; }
    void SetControlsChildWidth(bool control);

    void LayOut();
    void LayOutIfChanged();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct ChildState {
        const RectTransform* rect;
        glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        friend bool operator==(const ChildState&, const ChildState&) = default;
    };
    struct Snapshot {
        glm::vec2 ownSize{0.0f};
        std::vector<ChildState> children;
        friend bool operator==(const Snapshot&, const Snapshot&) = default;
    };

    [[nodiscard]] std::vector<RectTransform*> LaidOutChildren() const;
    [[nodiscard]] Snapshot TakeSnapshot() const;

    float spacing_ = 0.0f;
    Padding padding_;
    ChildAlignment alignment_ = ChildAlignment::UpperLeft;
    bool controlChildWidth_ = false;

    Snapshot laidOut_;
    bool settingsChanged_ = true;
    bool layingOut_ = false;
    int frameHook_ = 0;
};

}  // namespace ui
