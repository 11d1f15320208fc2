#pragma once

#include <glm/vec2.hpp>

#include "platform/core/Behaviour.h"

namespace ui {

// Routes the pointer clicks of each frame to the UI, at the input stage of the frame (before
// any first-start or frame call): every click goes to the topmost click target under it, and
// acts only when that target belongs to a clickable button (see HitTest.h). One per scene;
// while more than one runs, the first created routes every click and the others stay idle.
class InputDispatcher final : public engine::Behaviour {
public:
    // Routes one click now; true when a button acted on it.
    bool Dispatch(glm::vec2 screenPosition);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void DispatchFrameClicks();

    int inputHook_ = 0;
};

}  // namespace ui
