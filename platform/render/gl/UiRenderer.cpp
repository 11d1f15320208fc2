/*
 * Walks the UI's drawn objects and turns them into quads for the batch. Create builds two versions
 * of the shader, and Draw has the batch use one according to whether markings are shown. For each
 * object Draw finds the tween scale and sets the clip, then DrawImage and DrawText choose colours,
 * shapes and textures. Quads are layered in the order they are added, so a shadow goes in ahead of
 * what casts it and an object's image ahead of its text.
 */
#include "platform/render/gl/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/render/Markings.h"
#include "platform/render/Picture.h"
#include "platform/render/gl/MarkingShader.h"
#include "platform/render/gl/UiShaders.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DrawOrder.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputDispatcher.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRegistry.h"

namespace render {

namespace {

// The product of the local scales from the object up to its canvas: how much the tweens have
// grown or shrunk it.
float TweenScale(const engine::SceneObject& object) {
    float scale = 1.0f;
    for (const engine::SceneObject* o = &object; o; o = o->Parent()) {
        // Stops before the canvas's own scale is multiplied in; callers take the canvas's part
        // from Scaling().
        if (o->GetComponent<ui::Canvas>()) break;
        const glm::vec3& s = o->GetTransform().LocalScale();
        // One number for both axes, their geometric mean: 2 by 0.5 gives 1, and a mirrored axis
        // counts by its size.
        scale *= std::sqrt(std::abs(s.x * s.y));
    }
    return scale;
}

float Luminance(const glm::vec4& c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

glm::vec4 PressedLook(glm::vec4 c) { return {glm::vec3(c) * 0.8f, c.a}; }

// Greyed and faded: a button the player cannot press yet.
glm::vec4 DisabledLook(glm::vec4 c) {
    const glm::vec3 grey(Luminance(c));
    // Pure red has a grey of 0.3, so its red goes from 1 to 0.545 and then 0.463, and its green
    // from 0 to 0.195 and then 0.166.
    return {glm::mix(glm::vec3(c), grey, 0.65f) * 0.85f, c.a * 0.8f};
}

// Where a block of `size` sits inside `rect` for the alignment (screen pixels, y down).
glm::vec2 AlignedMin(const ui::Rect& rect, glm::vec2 size, ui::TextAlignment alignment) {
    // Relies on the enum counting in rows of three, left to right and top down: index 5 gives
    // factors 1.0 and 0.5, the right edge halfway down.
    const int index = static_cast<int>(alignment);
    const float column = static_cast<float>(index % 3) * 0.5f;
    const float row = static_cast<float>(index / 3) * 0.5f;
    return rect.min + (rect.size - size) * glm::vec2(column, row);
}

}  // namespace

std::unique_ptr<UiRenderer> UiRenderer::Create(const UiRendererSettings& settings, engine::Log& log,
                                               std::string& error) {
    // GLSL wants the version line ahead of other code, so the define goes between it and the body.
    const std::string plainFragment =
        std::string(shaders::kUiFragmentVersion) + "#define MARKINGS 0\n" + shaders::kUiFragment;
    auto plain = GlProgram::Build("ui", shaders::kUiVertex, plainFragment, error);
    if (!plain) return nullptr;
    // The marking code can follow the body because the body declares Marked before using it.
    const std::string markedFragment = std::string(shaders::kUiFragmentVersion) +
                                       "#define MARKINGS 1\n" + shaders::kUiFragment +
                                       shaders::kMarking;
    auto marked = GlProgram::Build("ui with markings", shaders::kUiVertex, markedFragment, error);
    if (!marked) return nullptr;
    return std::unique_ptr<UiRenderer>(
        new UiRenderer(settings, log, std::move(plain), std::move(marked)));
}

UiRenderer::UiRenderer(const UiRendererSettings& settings, engine::Log& log,
                       std::unique_ptr<GlProgram> plain, std::unique_ptr<GlProgram> marked)
    : batch_(std::move(plain), std::move(marked)),
      texts_(settings.fontFolder, log),
      pictures_(settings.contentFolder, log) {}

void UiRenderer::DrawImage(const ui::DrawnObject& drawn, const engine::Markings& markings,
                           float scale, bool pressed) {
    const ui::Image& image = *drawn.image;
    const engine::Picture* picture = image.GetPicture().get();
    glm::vec4 color = image.Color() * (picture ? picture->color : glm::vec4(1.0f));
    const glm::vec2 min = drawn.screenRect.min, max = drawn.screenRect.Max();
    const float canvasScale = drawn.canvas.Scaling().scale;
    float radius = image.CornerRadius();
    if (drawn.button) {
        if (radius <= 0.0f) radius = kButtonCornerRadius;
        if (!drawn.button->IsClickable())
            color = DisabledLook(color);
        else if (pressed)
            color = PressedLook(color);
    }
    // From canvas units to pixels, and at most half the shorter side: 28 at scale 1 on a button 30
    // pixels high becomes 15, fully round ends.
    radius = std::min(radius * canvasScale * scale, std::min(max.x - min.x, max.y - min.y) * 0.5f);

    if (drawn.button && !pressed) {
        // A soft shadow lifts the button off what lies behind it; pressed, it sits flat.
        const glm::vec2 drop(0.0f, std::max(2.0f, 8.0f * canvasScale * scale));
        batch_.Add(min + drop - 2.0f, max + drop + 2.0f, {0.0f, 0.0f, 0.0f, 0.3f * color.a},
                   UiShape::Shadow, radius + 2.0f);
    }
    // A file whose texture comes back as 0 falls through to the swatch.
    if (picture && !picture->file.empty()) {
        if (const GLuint texture = pictures_.For(picture->file)) {
            batch_.Add(min, max, color, UiShape::Picture, radius, texture);
            return;
        }
    }
    if (picture) {
        // The last argument is the marking's number, not a radius.
        batch_.Add(min, max, color, UiShape::Swatch,
                   static_cast<float>(markings.Drawn(picture->marking)));
        return;
    }
    batch_.Add(min, max, color, UiShape::Panel, radius);
}

void UiRenderer::DrawText(const ui::DrawnObject& drawn, float canvasScale, float scale) {
    const ui::Text& text = *drawn.text;
    // Leaves the tween's scale out, so a label that grows or shrinks stretches its texture and is
    // not rendered anew each frame.
    const auto pixelSize = static_cast<int>(std::lround(text.FontSize() * canvasScale));
    const TextTextures::Rendered* rendered = texts_.For(text, pixelSize);
    if (!rendered || scale <= 0.0f) return;
    // A text wider than its rectangle shrinks to fit, so that it never spills out of its
    // button or row.
    const glm::vec2 rectSize = drawn.screenRect.size / scale;
    // The rectangle includes the tween's scale, so that was divided out first: 240 pixels at scale
    // 1.2 is 200, and a 250-pixel texture fits at 0.8, ending 240 wide. The height is not fitted.
    const float fit = std::min(1.0f, rectSize.x / static_cast<float>(rendered->size.x));
    const glm::vec2 size = glm::vec2(rendered->size) * fit * scale;
    // Whole pixels keep an unscaled texture's texels on the screen's pixels, where filtering would
    // otherwise blur them.
    const glm::vec2 min = glm::round(AlignedMin(drawn.screenRect, size, text.Alignment()));
    const glm::vec4 color = text.Color();
    if (Luminance(color) > 0.5f) {
        // Light text gets a soft dark drop, legible over the bright sky and the track alike.
        const float offset =
            std::max(1.0f, std::round(static_cast<float>(pixelSize) * scale * 0.06f));
        batch_.Add(min + offset, min + size + offset, {0.0f, 0.0f, 0.0f, 0.45f * color.a},
                   UiShape::Text, 0.0f, rendered->texture);
    }
    batch_.Add(min, min + size, color, UiShape::Text, 0.0f, rendered->texture);
}

void UiRenderer::Draw(engine::Engine& engine, glm::ivec2 drawableSize) {
    // The button the player holds down, while the pointer is still over it.
    const ui::InputDispatcher* dispatcher = ui::UiRegistry::Of(engine).CurrentDispatcher();
    const ui::Button* held = dispatcher ? dispatcher->HeldButton() : nullptr;

    const engine::Markings& markings = engine::Markings::Of(engine);
    batch_.Begin(drawableSize, markings.Shown());
    ui::ForEachDrawn(engine, [&](const ui::DrawnObject& drawn) {
        const bool image = drawn.image && drawn.image->IsActiveAndEnabled();
        const bool text = drawn.text && drawn.text->IsActiveAndEnabled();
        if (!image && !text) return;
        const float scale = TweenScale(drawn.object);
        if (scale <= 0.0f) return;
        batch_.SetClip(drawn.clipRect.min, drawn.clipRect.Max());
        // An object without a button must not match when no button is held and both are null,
        // hence the first test.
        if (image) DrawImage(drawn, markings, scale, drawn.button && drawn.button == held);
        if (text) DrawText(drawn, drawn.canvas.Scaling().scale, scale);
    });
    batch_.End();
    // Comes after End, which still binds textures that this may delete.
    texts_.EndFrame();
}

}  // namespace render
