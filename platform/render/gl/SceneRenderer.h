#pragma once

#include <array>
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/render/gl/CameraView.h"
#include "platform/render/gl/ConfettiBurst.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/GpuMesh.h"
#include "platform/render/gl/RenderTargets.h"
#include "platform/render/gl/SceneLook.h"

namespace camera {
class OutputCamera;
}
namespace engine {
class Engine;
class MeshRenderer;
struct Material;
}  // namespace engine

namespace render {

// Draws the 3D scene from the output camera into the window's back buffer: the sky, every
// drawn mesh renderer lit by one sun with its shadow map, lava glowing, translucent pieces
// last, and the confetti of every playing particle effect. Needs a current OpenGL 3.3 context.
class SceneRenderer {
public:
    // Null, with the reason in `error`, when the shaders do not build on this driver.
    [[nodiscard]] static std::unique_ptr<SceneRenderer> Create(const SceneLook& look,
                                                               std::string& error);
    ~SceneRenderer();

    void Draw(engine::Engine& engine, glm::ivec2 drawableSize);

    // The view of the last frame drawn.
    [[nodiscard]] const std::optional<CameraView>& LastView() const { return lastView_; }
    [[nodiscard]] const SceneLook& Look() const { return look_; }
    // Meshes uploaded for the course's own pieces.
    [[nodiscard]] GpuMeshCache& Meshes() { return meshes_; }

private:
    // The mesh shader's builds, one per kind of surface.
    static constexpr int kSurfaces = 4;
    using MeshPrograms = std::array<std::unique_ptr<GlProgram>, kSurfaces>;

    struct Drawable {
        const GpuMesh* mesh;
        glm::mat4 model;
        glm::vec3 size;
        glm::vec4 color;
        int surface;
        float distance;
        // A marked ball's number, 0 for everything else.
        int marking;
        // A sphere about it in the world.
        glm::vec3 centre;
        float radius;
        // Whether any of it lies in the camera's view.
        bool seen;
    };

    SceneRenderer(const SceneLook& look, MeshPrograms mesh, std::unique_ptr<GlProgram> shadow,
                  std::unique_ptr<GlProgram> sky, std::unique_ptr<GlProgram> particles);

    [[nodiscard]] camera::Pose CameraPose(engine::Engine& engine);
    [[nodiscard]] const GpuMesh* MeshOf(const engine::MeshRenderer& renderer);
    // Everything drawn this frame, what of it the camera sees and what casts a shadow into the
    // sun's view of it.
    void Gather(engine::Engine& engine, const CameraView& view,
                const glm::mat4& lightViewProjection);
    [[nodiscard]] glm::mat4 LightViewProjection(const CameraView& view) const;
    // Draws the shadow map again unless the sun's view and every caster's place are as they
    // were when it was last drawn.
    void DrawShadows(const glm::mat4& lightViewProjection);
    // What the shadow map depends on: the sun's view, and every caster with its place.
    [[nodiscard]] uint64_t ShadowKey(const glm::mat4& lightViewProjection) const;
    void DrawMeshes(const std::vector<Drawable>& drawables, const CameraView& view,
                    const glm::mat4& lightViewProjection, float seconds);
    void DrawSky(const CameraView& view);
    void DrawConfetti(engine::Engine& engine, const CameraView& view);

    SceneLook look_;
    MeshPrograms meshPrograms_;
    std::unique_ptr<GlProgram> shadowProgram_, skyProgram_, particleProgram_;
    GpuMesh box_;
    GpuMesh sphere_;
    GpuMeshCache meshes_;
    MultisampleTarget target_;
    ShadowTarget shadows_;
    // The ShadowKey of what the shadow map holds; 0 before it was first drawn.
    uint64_t shadowKey_ = 0;
    GLuint emptyVertexArray_ = 0;
    GLuint particleArray_ = 0;
    GLuint particleBuffer_ = 0;

    engine::Ref<camera::OutputCamera> camera_;
    // What is drawn this frame, and what casts a shadow (on screen or not).
    std::vector<Drawable> opaque_, translucent_, casters_;
    std::vector<ParticleVertex> particles_;
    std::optional<CameraView> lastView_;
};

}  // namespace render
