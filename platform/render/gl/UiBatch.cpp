/*
 * Turns a frame of 2D rectangles into one vertex array and a short list of draw ranges. Begin sets
 * the GL state and picks the program, Add cuts each rectangle to the clip in force and appends its
 * triangles, and End uploads and draws. No quad reaches the screen before End, so textures passed
 * to Add must live until then, and the program, vertex array and blending from Begin must still be
 * in place.
 */
#include "platform/render/gl/UiBatch.h"

#include <cstddef>
#include <cstdint>
#include <glm/common.hpp>

namespace render {

UiBatch::UiBatch(std::unique_ptr<GlProgram> plain, std::unique_ptr<GlProgram> marked)
    : plain_(std::move(plain)), marked_(std::move(marked)) {
    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // The offset counts from the start of the buffer bound to GL_ARRAY_BUFFER, so that binding
    // must come first; the vertex array remembers it for End.
    const auto attribute = [](GLuint index, GLint size, size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offset));
    };
    // Indices and sizes must match the layout locations in kUiVertex.
    attribute(0, 2, offsetof(Vertex, position));
    attribute(1, 2, offsetof(Vertex, uv));
    attribute(2, 2, offsetof(Vertex, local));
    attribute(3, 2, offsetof(Vertex, half));
    attribute(4, 2, offsetof(Vertex, shape));
    attribute(5, 4, offsetof(Vertex, color));
    glBindVertexArray(0);

    const uint32_t white = 0xffffffffu;
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
    // The default minifying filter expects mipmaps; with this single level the texture would be
    // incomplete and not sample white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

UiBatch::~UiBatch() {
    glDeleteTextures(1, &whiteTexture_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
}

void UiBatch::Begin(glm::ivec2 screenSize, bool markings) {
    drawCalls_ = 0;
    SetClip({0.0f, 0.0f}, glm::vec2(screenSize));
    vertices_.clear();
    runs_.clear();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screenSize.x, screenSize.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The colour blends over the scene; the alpha channel is left as good as opaque.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const GlProgram& program = markings ? *marked_ : *plain_;
    program.Use();
    program.Set(program.Location("u_screen"), glm::vec2(screenSize));
    program.Set(program.Location("u_texture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vertexArray_);
}

void UiBatch::SetClip(glm::vec2 min, glm::vec2 max) {
    clipMin_ = min;
    clipMax_ = max;
}

void UiBatch::Add(glm::vec2 min, glm::vec2 max, const glm::vec4& color, UiShape shape, float radius,
                  GLuint texture, glm::vec2 uvMin, glm::vec2 uvMax) {
    // Turning away empty quads here also keeps the divisions below from dividing by zero.
    if (max.x <= min.x || max.y <= min.y || color.a <= 0.0f) return;
    // The part inside the clip, as fractions of the quad: every attribute runs straight across
    // the quad, so the cut quad shades exactly as that part of the whole one would.
    const glm::vec2 from = glm::clamp((clipMin_ - min) / (max - min), 0.0f, 1.0f);
    // A quad from x 100 to 300 under a clip from 150 to 250 keeps the fractions 0.25 to 0.75; one
    // wholly outside gets two equal fractions and is dropped.
    const glm::vec2 to = glm::clamp((clipMax_ - min) / (max - min), 0.0f, 1.0f);
    if (to.x <= from.x || to.y <= from.y) return;
    if (texture == 0) texture = whiteTexture_;
    // Only neighbours share a run: textures A, B, A make three, since merging the two A's could
    // change what covers what.
    if (runs_.empty() || runs_.back().texture != texture)
        runs_.push_back({texture, static_cast<GLint>(vertices_.size()), 0});
    runs_.back().count += 6;
    const glm::vec2 half = (max - min) * 0.5f;
    const glm::vec2 shapeValues(radius, static_cast<float>(shape));
    // Local coordinates are measured on the whole quad, not the cut one: at fraction 0.25 of a
    // 200-pixel width, x is -50.
    const auto corner = [&](float sx, float sy) {
        const glm::vec2 t(sx, sy);
        return Vertex{min + (max - min) * t,
                      uvMin + (uvMax - uvMin) * t,
                      (t * 2.0f - 1.0f) * half,
                      half,
                      shapeValues,
                      color};
    };
    const Vertex a = corner(from.x, from.y), b = corner(to.x, from.y), c = corner(to.x, to.y),
                 d = corner(from.x, to.y);
    vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
}

void UiBatch::End() {
    if (!vertices_.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                     vertices_.data(), GL_STREAM_DRAW);
        for (const Run& run : runs_) {
            glBindTexture(GL_TEXTURE_2D, run.texture);
            glDrawArrays(GL_TRIANGLES, run.first, run.count);
            ++drawCalls_;
        }
    }
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

}  // namespace render
