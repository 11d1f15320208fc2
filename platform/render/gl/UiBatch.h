#pragma once

#include <epoxy/gl.h>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <vector>

#include "platform/render/gl/GlProgram.h"

namespace render {

// How one UI quad is shaded: see UiShaders.h.
enum class UiShape { Panel = 0, Text = 1, Picture = 2, Swatch = 3, Shadow = 4 };

// Collects the UI's quads in drawing order and draws them at the end in as few calls as the
// textures allow, one call per run of quads on one texture. The frame's vertices go up in one
// upload: a software renderer finishes every draw that reads a buffer before it may change.
class UiBatch {
public:
    // The UI's shader without the balls' markings and with them.
    UiBatch(std::unique_ptr<GlProgram> plain, std::unique_ptr<GlProgram> marked);
    ~UiBatch();
    UiBatch(const UiBatch&) = delete;
    UiBatch& operator=(const UiBatch&) = delete;

    void Begin(glm::ivec2 screenSize, bool markings = false);
    // Quads added from now on show only their part inside `min` to `max` (pixels from the
    // top-left); Begin sets it to the whole screen.
    void SetClip(glm::vec2 min, glm::vec2 max);
    // A quad over `min` to `max` (pixels from the top-left), its shape cut to `radius`.
    void Add(glm::vec2 min, glm::vec2 max, const glm::vec4& color, UiShape shape,
             float radius = 0.0f, GLuint texture = 0, glm::vec2 uvMin = {0.0f, 0.0f},
             glm::vec2 uvMax = {1.0f, 1.0f});
    void End();
    [[nodiscard]] int DrawCalls() const { return drawCalls_; }

private:
    struct Vertex {
        glm::vec2 position, uv, local, half, shape;
        glm::vec4 color;
    };
    struct Run {
        GLuint texture;
        GLint first;
        GLsizei count;
    };

    std::unique_ptr<GlProgram> plain_;
    std::unique_ptr<GlProgram> marked_;
    GLuint vertexArray_ = 0;
    GLuint vertexBuffer_ = 0;
    GLuint whiteTexture_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<Run> runs_;
    glm::vec2 clipMin_{0.0f}, clipMax_{0.0f};
    int drawCalls_ = 0;
};

}  // namespace render
