#pragma once

#include <glm/vec4.hpp>

#include "platform/core/Behaviour.h"
#include "platform/render/Picture.h"

namespace ui {

// A picture drawn over its object's rectangle, tinted by a colour. While it is a raycast
// target (the default) it is a click target: it takes the clicks that land on it, so a panel
// with a background keeps clicks from the buttons behind it.
class Image final : public engine::Behaviour {
public:
    explicit Image(engine::PictureRef picture = nullptr) : picture_(std::move(picture)) {}
    ~Image() override;

    [[nodiscard]] const engine::PictureRef& GetPicture() const { return picture_; }
    void SetPicture(engine::PictureRef picture) { picture_ = std::move(picture); }
    [[nodiscard]] const glm::vec4& Color() const { return color_; }
    void SetColor(const glm::vec4& color) { color_ = color; }
    // Rounds the rectangle's corners, in canvas units; 0 leaves them square. A button's
    // background with square corners is drawn with the toolkit's rounded button corners.
    [[nodiscard]] float CornerRadius() const { return cornerRadius_; }
    void SetCornerRadius(float radius) { cornerRadius_ = radius; }
    [[nodiscard]] bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool target) { raycastTarget_ = target; }

private:
    engine::PictureRef picture_;
    glm::vec4 color_{1.0f};
    float cornerRadius_ = 0.0f;
    bool raycastTarget_ = true;
};

}  // namespace ui
