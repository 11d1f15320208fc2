#include "platform/render/gl/BallPortrait.h"

#include <epoxy/gl.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <vector>

#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/GpuMesh.h"
#include "platform/render/gl/RenderTargets.h"
#include "platform/render/gl/SceneShaders.h"

namespace render {

namespace {

// Each pixel of the picture is the average of this many by this many drawn ones, so that the
// outline and the band's edges come out smooth down to the smallest icon.
constexpr int kSupersampling = 4;
// The ball spans this share of the picture, leaving the margin that icon themes expect.
constexpr float kFill = 0.9f;
constexpr float kEyeDistance = 8.0f;
// Finer than a race's sphere: at 512 pixels a race's 32 slices would show in the outline.
constexpr int kSlices = 128;
constexpr int kStacks = 64;

// The ball's band runs across it at a slant and is tipped towards the viewer, so that it reads
// as a ring round a ball, with the bright half on the sun's side.
glm::mat4 BallPose() {
    glm::mat4 pose = glm::rotate(glm::mat4(1.0f), glm::radians(-24.0f), glm::vec3(0, 0, 1));
    pose = glm::rotate(pose, glm::radians(-22.0f), glm::vec3(1, 0, 0));
    return glm::rotate(pose, glm::radians(40.0f), glm::vec3(0, 1, 0));
}

// A colour and depth buffer of its own to draw the ball into, freed with it.
class PortraitTarget {
public:
    explicit PortraitTarget(int size) {
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glGenRenderbuffers(1, &color_);
        glBindRenderbuffer(GL_RENDERBUFFER, color_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size, size);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size, size);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        complete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glViewport(0, 0, size, size);
    }
    ~PortraitTarget() {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteRenderbuffers(1, &depth_);
        glDeleteRenderbuffers(1, &color_);
        glDeleteFramebuffers(1, &framebuffer_);
    }
    PortraitTarget(const PortraitTarget&) = delete;
    PortraitTarget& operator=(const PortraitTarget&) = delete;

    [[nodiscard]] bool Complete() const { return complete_; }

private:
    GLuint framebuffer_ = 0;
    GLuint color_ = 0;
    GLuint depth_ = 0;
    bool complete_ = false;
};

// Averages each block of drawn pixels into one. Where the ball covers only part of a block its
// colour is the average over the covered part, and the coverage becomes the pixel's alpha.
Pixels Downsample(const std::vector<uint8_t>& drawn, int size) {
    const int drawnSize = size * kSupersampling;
    Pixels picture;
    picture.size = {size, size};
    picture.rgba.resize(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float sum[4] = {0, 0, 0, 0};
            for (int sy = 0; sy < kSupersampling; ++sy) {
                // The drawn rows run from the bottom up; the picture's from the top.
                const int row = drawnSize - 1 - (y * kSupersampling + sy);
                for (int sx = 0; sx < kSupersampling; ++sx) {
                    const size_t at = (static_cast<size_t>(row) * static_cast<size_t>(drawnSize) +
                                       static_cast<size_t>(x * kSupersampling + sx)) *
                                      4;
                    const float alpha = drawn[at + 3] / 255.0f;
                    for (int c = 0; c < 3; ++c)
                        sum[c] += drawn[at + static_cast<size_t>(c)] * alpha;
                    sum[3] += alpha;
                }
            }
            uint8_t* out = &picture.rgba[(static_cast<size_t>(y) * static_cast<size_t>(size) +
                                          static_cast<size_t>(x)) *
                                         4];
            const float covered = sum[3];
            for (int c = 0; c < 3; ++c)
                out[c] = covered > 0.0f ? static_cast<uint8_t>(std::lround(sum[c] / covered)) : 0;
            out[3] = static_cast<uint8_t>(
                std::lround(255.0f * covered / (kSupersampling * kSupersampling)));
        }
    }
    return picture;
}

}  // namespace

std::optional<Pixels> DrawBallPortrait(const glm::vec4& color, int size, const SceneLook& look,
                                       std::string& error) {
    // The ball's build of the scene's mesh shader.
    const std::string fragment =
        std::string(shaders::kMeshFragmentVersion) + "#define SURFACE 1\n" + shaders::kMeshFragment;
    const std::unique_ptr<GlProgram> program =
        GlProgram::Build("ball portrait", shaders::kMeshVertex, fragment, error);
    if (!program) return std::nullopt;
    const int drawnSize = size * kSupersampling;
    GLint largest = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &largest);
    if (size <= 0 || drawnSize > largest) {
        error = "cannot draw a ball portrait of " + std::to_string(size) + " pixels";
        return std::nullopt;
    }
    // The ball stands in full sun: an empty shadow map shadows nothing.
    ShadowTarget shadows(1);
    shadows.Bind();
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    const GpuMesh sphere(SphereGeometry(kSlices, kStacks));
    PortraitTarget target(drawnSize);
    if (!target.Complete()) {
        error = "the driver cannot draw a ball portrait of " + std::to_string(size) + " pixels";
        return std::nullopt;
    }
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);

    // Seen from the front, with the sun high on the left: the diameter-1 ball's outline just
    // fills the share of the picture that it should.
    const glm::vec3 eye(0.0f, 0.0f, -kEyeDistance);
    const float outline = 0.5f / std::sqrt(kEyeDistance * kEyeDistance - 0.25f);
    const float fieldOfView = 2.0f * std::atan(outline / kFill);
    const glm::mat4 viewProjection =
        glm::perspective(fieldOfView, 1.0f, kEyeDistance - 1.0f, kEyeDistance + 1.0f) *
        glm::lookAt(eye, glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::mat4 model = BallPose();
    const GlProgram& p = *program;
    p.Use();
    p.Set(p.Location("u_model"), model);
    p.Set(p.Location("u_normalMatrix"), glm::transpose(glm::inverse(model)));
    p.Set(p.Location("u_viewProjection"), viewProjection);
    p.Set(p.Location("u_lightViewProjection"), glm::mat4(1.0f));
    p.Set(p.Location("u_color"), glm::vec4(glm::vec3(color), 1.0f));
    p.Set(p.Location("u_size"), glm::vec3(1.0f));
    p.Set(p.Location("u_toLight"), look.toLight);
    p.Set(p.Location("u_eye"), eye);
    p.Set(p.Location("u_time"), 0.0f);
    p.Set(p.Location("u_skyAmbient"), look.skyAmbient);
    p.Set(p.Location("u_groundAmbient"), look.groundAmbient);
    p.Set(p.Location("u_sunColor"), look.sunColor);
    p.Set(p.Location("u_fogColor"), look.horizon);
    p.Set(p.Location("u_fogStart"), look.fogStart);
    p.Set(p.Location("u_fogEnd"), look.fogEnd);
    p.Set(p.Location("u_shadowMap"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadows.Texture());
    sphere.Draw();

    std::vector<uint8_t> drawn(static_cast<size_t>(drawnSize) * static_cast<size_t>(drawnSize) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, drawnSize, drawnSize, GL_RGBA, GL_UNSIGNED_BYTE, drawn.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindVertexArray(0);
    return Downsample(drawn, size);
}

}  // namespace render
