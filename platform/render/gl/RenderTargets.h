#pragma once

#include <epoxy/gl.h>

#include <glm/vec2.hpp>

namespace render {

// The multisampled colour and depth buffers the 3D scene is drawn into; resolved into the
// window's back buffer, where the UI is drawn on top.
class MultisampleTarget {
public:
    explicit MultisampleTarget(int samples);
    ~MultisampleTarget();
    MultisampleTarget(const MultisampleTarget&) = delete;
    MultisampleTarget& operator=(const MultisampleTarget&) = delete;

    // Binds the target for drawing, (re)making its buffers when the size changed.
    void Bind(glm::ivec2 size);
    // Copies the samples, averaged, into the window's back buffer and binds that.
    void ResolveToWindow();
    [[nodiscard]] int Samples() const { return samples_; }

private:
    void Release();

    int samples_;
    glm::ivec2 size_{0};
    GLuint framebuffer_ = 0;
    GLuint color_ = 0;
    GLuint depth_ = 0;
};

// A depth texture the light's view is drawn into, read back texel by texel.
class ShadowTarget {
public:
    explicit ShadowTarget(int size);
    ~ShadowTarget();
    ShadowTarget(const ShadowTarget&) = delete;
    ShadowTarget& operator=(const ShadowTarget&) = delete;

    void Bind();
    [[nodiscard]] GLuint Texture() const { return texture_; }
    [[nodiscard]] int Size() const { return size_; }

private:
    int size_;
    GLuint framebuffer_ = 0;
    GLuint texture_ = 0;
};

}  // namespace render
