#pragma once

#include <glm/vec4.hpp>
#include <string>

#include "platform/core/Behaviour.h"

namespace ui {

// Where a label's text sits inside its rectangle.
enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

enum class FontStyle { Regular, Bold };

// A text label drawn inside its object's rectangle. Labels are not click targets: a caption
// never keeps a click from its button.
class Text final : public engine::Behaviour {
public:
    explicit Text(std::string text = {}, float fontSize = 48.0f)
        : text_(std::move(text)), fontSize_(fontSize) {}
    ~Text() override;

    [[nodiscard]] const std::string& GetText() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    // In canvas units.
    [[nodiscard]] float FontSize() const { return fontSize_; }
    void SetFontSize(float size) { fontSize_ = size; }
    [[nodiscard]] const glm::vec4& Color() const { return color_; }
    void SetColor(const glm::vec4& color) { color_ = color; }
    [[nodiscard]] TextAlignment Alignment() const { return alignment_; }
    void SetAlignment(TextAlignment alignment) { alignment_ = alignment; }
    [[nodiscard]] FontStyle Style() const { return style_; }
    void SetStyle(FontStyle style) { style_ = style; }

private:
    std::string text_;
    float fontSize_;
    glm::vec4 color_{1.0f};
    TextAlignment alignment_ = TextAlignment::MiddleCenter;
    FontStyle style_ = FontStyle::Regular;
};

}  // namespace ui
