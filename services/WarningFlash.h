#pragma once

#include <glm/vec4.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// A short red flash of a label or a picture, fading back to its own colour: the sign that a
// click asked for more than there is. A label's text is not touched.
class WarningFlash : public engine::Behaviour {
public:
    static constexpr float kSeconds = 0.6f;
    static constexpr glm::vec4 kFlashColor{1.0f, 0.25f, 0.25f, 1.0f};

    // Set by the scene: what flashes, a label or a picture.
    engine::Ref<ui::Text> text;
    engine::Ref<ui::Image> image;

    // From full red again, however far a flash under way has faded.
    void Flash();
    [[nodiscard]] bool Flashing() const;

private:
    [[nodiscard]] glm::vec4 Color() const;
    void Tint(float strength);

    glm::vec4 _restColor{1.0f};
    float _strength = 0.0f;
    tween::TweenHandle _fade{};
};
