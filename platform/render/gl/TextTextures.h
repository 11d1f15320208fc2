#pragma once

#include <epoxy/gl.h>

#include <glm/vec2.hpp>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/core/Ref.h"
#include "platform/render/UiFont.h"
#include "platform/ui/Text.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {
class Log;
}

namespace render {

// Each label's text as a texture, rendered by SDL_ttf in white and tinted when drawn, so a
// label costs one render when its text, pixel size or style changes and nothing otherwise.
// Labels that were not drawn in a frame give their textures back at its end.
class TextTextures {
public:
    struct Rendered {
        GLuint texture = 0;
        glm::ivec2 size{0};
    };

    TextTextures(std::string fontFolder, engine::Log& log);
    ~TextTextures();
    TextTextures(const TextTextures&) = delete;
    TextTextures& operator=(const TextTextures&) = delete;

    // The label's texture at `pixelSize`; null for empty text or when the font cannot be had.
    [[nodiscard]] const Rendered* For(const ui::Text& text, int pixelSize);
    void EndFrame();
    // Renders made so far: a label whose text stays the same is rendered once.
    [[nodiscard]] int RenderCount() const { return renders_; }
    [[nodiscard]] size_t CachedCount() const { return entries_.size(); }

private:
    struct Entry {
        engine::Ref<const ui::Text> owner;
        std::string text;
        int pixelSize = 0;
        ui::FontStyle style = ui::FontStyle::Regular;
        ui::TextAlignment alignment = ui::TextAlignment::MiddleCenter;
        Rendered rendered;
        bool drawn = false;
    };

    [[nodiscard]] TTF_Font* Font(ui::FontStyle style, int pixelSize);
    [[nodiscard]] Rendered Render(const ui::Text& text, TTF_Font& font) const;

    std::string fontFolder_;
    engine::Log& log_;
    bool ttfReady_ = false;
    bool reportedMissingFont_ = false;
    std::map<std::pair<ui::FontStyle, int>, TTF_Font*> fonts_;
    std::unordered_map<const ui::Text*, Entry> entries_;
    int renders_ = 0;
};

}  // namespace render
