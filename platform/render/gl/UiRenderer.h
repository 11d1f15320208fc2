#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <string>

#include "platform/render/gl/PictureTextures.h"
#include "platform/render/gl/TextTextures.h"
#include "platform/render/gl/UiBatch.h"

namespace engine {
class Engine;
class Log;
class Markings;
}  // namespace engine
namespace ui {
struct DrawnObject;
}

namespace render {

struct UiRendererSettings {
    std::string fontFolder = kDefaultFontFolder;
    // Where the pictures' files are.
    std::string contentFolder = "content";
};

// Draws every running canvas over the 3D scene, back to front: images as rounded panels (a
// picture's file as its texture, a picture without one as a shaded disc), buttons in their
// normal, pressed (held under the pointer) and disabled (not clickable) looks, and labels.
// Everything is scaled as the canvas and the tweens' scales place it, and cut to its masks.
class UiRenderer {
public:
    // Corners of a button's background that sets none, in canvas units.
    static constexpr float kButtonCornerRadius = 28.0f;

    [[nodiscard]] static std::unique_ptr<UiRenderer> Create(const UiRendererSettings& settings,
                                                            engine::Log& log, std::string& error);

    void Draw(engine::Engine& engine, glm::ivec2 drawableSize);

    [[nodiscard]] const TextTextures& Texts() const { return texts_; }
    [[nodiscard]] int LastDrawCalls() const { return batch_.DrawCalls(); }

private:
    UiRenderer(const UiRendererSettings& settings, engine::Log& log,
               std::unique_ptr<GlProgram> plain, std::unique_ptr<GlProgram> marked);

    void DrawImage(const ui::DrawnObject& drawn, const engine::Markings& markings, float scale,
                   bool pressed);
    void DrawText(const ui::DrawnObject& drawn, float canvasScale, float scale);

    UiBatch batch_;
    TextTextures texts_;
    PictureTextures pictures_;
};

}  // namespace render
