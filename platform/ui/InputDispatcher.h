#pragma once

#include <glm/vec2.hpp>
#include <optional>

#include "platform/core/Behaviour.h"
#include "platform/core/Input.h"
#include "platform/core/Ref.h"

namespace ui {

class Button;

// Routes the pointer presses and releases of each frame to the UI, at the input stage of the
// frame (before any first-start or frame call). A press picks the button that a click there
// would make act (the topmost click target's clickable button, see HitTest.h); the release
// clicks it only when it lands on that same button, so a press moved off a button before its
// release clicks nothing, as in every toolkit. A press and release close together on nothing of
// the UI are a tap on the scene, told to the engine's SceneTaps when it has them. One per
// scene; while more than one runs, the first created routes every event and the others stay
// idle.
class InputDispatcher final : public engine::Behaviour {
public:
    // Routes one click (a press and its release at one spot) now; true when a button acted.
    bool Dispatch(glm::vec2 screenPosition);
    // The button that the press being held started on, while the pointer is still over it:
    // the one a release now would click.
    [[nodiscard]] const Button* HeldButton() const;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void DispatchFramePointerEvents();
    void Route(const engine::PointerEvent& event);

    int inputHook_ = 0;
    engine::Ref<Button> pressed_;
    // Where the press being held landed on nothing of the UI, if it did.
    std::optional<glm::vec2> scenePress_;
};

}  // namespace ui
