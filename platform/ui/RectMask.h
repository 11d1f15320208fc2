#pragma once

#include "platform/core/Behaviour.h"

namespace ui {

// Clips everything under its object to its object's rectangle: what lies outside is neither
// drawn nor clicked, as a scrolling list shows only what is inside its frame. Masks inside
// masks clip to the part they share. The rectangle itself draws nothing.
class RectMask final : public engine::Behaviour {
public:
    ~RectMask() override;
};

}  // namespace ui
