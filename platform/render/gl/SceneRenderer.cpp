/*
 * Turns the engine's registered mesh renderers and particle effects into one finished frame. Draw
 * fixes the camera view, derives the sun's matrix from it, and has Gather sort the renderers into
 * solid, translucent and shadow-casting lists that the later passes read. The shadow map comes
 * first, since the mesh passes sample it; then sky, solid meshes, confetti and glass go into the
 * multisampled target, which is resolved at the end. The passes share GL state: depth writes are
 * on between passes except around the glass, and back faces are the ones culled whenever culling
 * is on.
 */
#include "platform/render/gl/SceneRenderer.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>

#include "platform/camera/OutputCamera.h"
#include "platform/core/Engine.h"
#include "platform/render/Markings.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/gl/Frustum.h"
#include "platform/render/gl/MarkingShader.h"
#include "platform/render/gl/SceneShaders.h"

namespace render {

namespace {

// Each value is both the index into meshPrograms_ and the number put into the shader's SURFACE
// define, so these, kSurfaces and the shader's #if branches must change together.
enum Surface : int { kPlain = 0, kBall = 1, kLava = 2, kMarkedBall = 3 };

// Stands in when a renderer has no material. Its alpha of 1 puts such a piece among the solid
// ones, which also cast shadows.
constexpr glm::vec4 kUnpaintedColor{0.8f, 0.8f, 0.82f, 1.0f};

// Lava glows by itself: it is drawn unlit and casts no shadow.
bool IsEmissive(const engine::Material& material) { return material.emissive; }

// With no output camera in the scene (the loading screen), the view looks over the origin.
camera::Pose DefaultPose() {
    camera::Pose pose;
    pose.position = {0.0f, 8.0f, -14.0f};
    pose.rotation = camera::LookRotation(pose.position, glm::vec3(0.0f), pose.rotation);
    return pose;
}

}  // namespace

std::unique_ptr<SceneRenderer> SceneRenderer::Create(const SceneLook& look, std::string& error) {
    MeshPrograms mesh;
    // The define must follow the #version line, which GLSL wants first, and precede the body that
    // tests it. For surface 3 the text is version, "#define SURFACE 3", body, then the marking
    // code, which supplies the Marked function the body only declares.
    for (int surface = 0; surface < kSurfaces; ++surface) {
        const std::string fragment = std::string(shaders::kMeshFragmentVersion) +
                                     "#define SURFACE " + std::to_string(surface) + "\n" +
                                     shaders::kMeshFragment +
                                     (surface == kMarkedBall ? shaders::kMarking : "");
        mesh[static_cast<size_t>(surface)] =
            GlProgram::Build("mesh", shaders::kMeshVertex, fragment, error);
        if (!mesh[static_cast<size_t>(surface)]) return nullptr;
    }
    auto shadow =
        GlProgram::Build("shadow", shaders::kShadowVertex, shaders::kShadowFragment, error);
    if (!shadow) return nullptr;
    auto sky = GlProgram::Build("sky", shaders::kSkyVertex, shaders::kSkyFragment, error);
    if (!sky) return nullptr;
    auto particles =
        GlProgram::Build("particles", shaders::kParticleVertex, shaders::kParticleFragment, error);
    if (!particles) return nullptr;
    // The constructor is private, so std::make_unique could not reach it. It runs only once the
    // programs have all been built, which lets the other methods use them without null checks.
    return std::unique_ptr<SceneRenderer>(new SceneRenderer(
        look, std::move(mesh), std::move(shadow), std::move(sky), std::move(particles)));
}

SceneRenderer::SceneRenderer(const SceneLook& look, MeshPrograms mesh,
                             std::unique_ptr<GlProgram> shadow, std::unique_ptr<GlProgram> sky,
                             std::unique_ptr<GlProgram> particles)
    : look_(look),
      meshPrograms_(std::move(mesh)),
      shadowProgram_(std::move(shadow)),
      skyProgram_(std::move(sky)),
      particleProgram_(std::move(particles)),
      box_(BoxGeometry()),
      sphere_(SphereGeometry()),
      target_(look.samples),
      shadows_(look.shadowMapSize) {
    // A core profile context refuses to draw with no vertex array bound, even though the sky's
    // shader reads no attributes and works from gl_VertexID alone.
    glGenVertexArrays(1, &emptyVertexArray_);
    glGenVertexArrays(1, &particleArray_);
    glBindVertexArray(particleArray_);
    glGenBuffers(1, &particleBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    glEnableVertexAttribArray(0);
    // This records the buffer bound at the moment of the call, so particleBuffer_ has to be bound
    // first. DrawConfetti later refills the same buffer, and the layout stays valid. Attributes 0
    // and 1 match the locations in the particle vertex shader.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex),
                          reinterpret_cast<const void*>(offsetof(ParticleVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex),
                          reinterpret_cast<const void*>(offsetof(ParticleVertex, color)));
    glBindVertexArray(0);
}

// Needs the context still current, also for the meshes and targets, whose own destructors run
// after this body.
SceneRenderer::~SceneRenderer() {
    glDeleteBuffers(1, &particleBuffer_);
    glDeleteVertexArrays(1, &particleArray_);
    glDeleteVertexArrays(1, &emptyVertexArray_);
}

camera::Pose SceneRenderer::CameraPose(engine::Engine& engine) {
    // The camera found is kept from frame to frame and looked up again only when it is gone or no
    // longer active, so a switch between cameras is noticed once the old one is disabled.
    if (!camera_ || !camera_->IsActiveAndEnabled())
        camera_ = engine.FindFirstObjectOfType<camera::OutputCamera>();
    return camera_ ? camera_->CurrentPose() : DefaultPose();
}

// The pointer is borrowed from this renderer's own meshes or its cache. Null means there is
// nothing to draw, as for a Mesh kind with no mesh set, and Gather skips that renderer.
const GpuMesh* SceneRenderer::MeshOf(const engine::MeshRenderer& renderer) {
    switch (renderer.kind) {
        case engine::MeshRenderer::MeshKind::Box:
            return &box_;
        case engine::MeshRenderer::MeshKind::Sphere:
            return &sphere_;
        case engine::MeshRenderer::MeshKind::Mesh:
            return renderer.mesh ? &meshes_.For(renderer.mesh) : nullptr;
    }
    return nullptr;
}

void SceneRenderer::Gather(engine::Engine& engine, const CameraView& view,
                           const glm::mat4& lightViewProjection) {
    opaque_.clear();
    translucent_.clear();
    casters_.clear();
    const engine::Markings& markings = engine::Markings::Of(engine);
    const Frustum seen(view.viewProjection);
    const Frustum lit(lightViewProjection);
    for (engine::MeshRenderer* renderer : engine::RenderRegistry::Of(engine).Renderers()) {
        if (!renderer->IsDrawn()) continue;
        const GpuMesh* mesh = MeshOf(*renderer);
        if (!mesh) continue;
        const engine::Material* material = renderer->material.get();
        const glm::vec4 color = material ? material->color : kUnpaintedColor;
        // Fully transparent pieces are dropped here; an alpha between 0 and 1 leads to the
        // translucent list, and 1 or more to the solid one.
        if (color.a <= 0.0f) continue;
        const glm::mat4 world = renderer->GetTransform().WorldMatrix();
        // The length of each basis column is the scale along that axis, whatever the rotation. A
        // world scale of 2 with a renderer size of (1, 0.5, 3) gives a final scale of (2, 1, 6),
        // which the shader uses to measure a box's bevel in world units.
        const glm::vec3 worldScale(glm::length(glm::vec3(world[0])),
                                   glm::length(glm::vec3(world[1])),
                                   glm::length(glm::vec3(world[2])));
        const bool sphere = renderer->kind == engine::MeshRenderer::MeshKind::Sphere;
        // Only a sphere with a material can carry a marking; a result of 0 leaves it an ordinary
        // ball.
        const int marking = sphere && material ? markings.Drawn(material->marking) : 0;
        const glm::mat4 model = glm::scale(world, renderer->size);
        const glm::vec3 scale = worldScale * renderer->size;
        // The values follow the order of Drawable's fields. Emissive wins over a marking, and a
        // marking over the plain ball. The radius grows by the largest axis scale so that the
        // sphere still encloses a stretched mesh: a bounds radius of 0.5 at scale (2, 1, 6)
        // becomes 3.
        Drawable drawable{mesh,
                          model,
                          scale,
                          color,
                          material && IsEmissive(*material) ? kLava
                          : marking > 0                     ? kMarkedBall
                          : sphere                          ? kBall
                                                            : kPlain,
                          glm::length(glm::vec3(world[3]) - view.pose.position),
                          marking,
                          glm::vec3(model * glm::vec4(mesh->BoundsCentre(), 1.0f)),
                          mesh->BoundsRadius() *
                              std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)}),
                          true};
        // What lies wholly outside a view would leave no pixel in it.
        const bool opaque = color.a >= 1.0f;
        // Tested against the sun's view and not the camera's, because a piece off screen can still
        // throw its shadow into the picture. Glass and lava are left out.
        if (opaque && drawable.surface != kLava && !lit.Outside(drawable.centre, drawable.radius))
            casters_.push_back(drawable);
        drawable.seen = !seen.Outside(drawable.centre, drawable.radius);
        (opaque ? opaque_ : translucent_).push_back(drawable);
    }
    // Solid pieces near to far, so the depth test spares the shading of what they hide; glass
    // far to near, so nearer glass is blended over farther. Sorted before what is out of sight
    // goes: pieces at one distance keep the order they have with everything drawn, and where
    // two of them overlap in one plane the same one shows whatever the camera leaves out.
    std::sort(opaque_.begin(), opaque_.end(),
              [](const Drawable& a, const Drawable& b) { return a.distance < b.distance; });
    std::sort(translucent_.begin(), translucent_.end(),
              [](const Drawable& a, const Drawable& b) { return a.distance > b.distance; });
    // Only these two lists lose what the camera does not see; casters_ keeps its off-screen
    // pieces.
    std::erase_if(opaque_, [](const Drawable& d) { return !d.seen; });
    std::erase_if(translucent_, [](const Drawable& d) { return !d.seen; });
}

glm::mat4 SceneRenderer::LightViewProjection(const CameraView& view) const {
    // The part of the camera's view up to the shadow distance, seen from the sun.
    const float farPlane = std::min(look_.shadowDistance, CameraView::kFar);
    // The clamps keep the matrix invertible: a field of view of 0 or 180 degrees, or a window with
    // no height, would otherwise break the projection.
    const glm::mat4 sliceProjection =
        glm::perspective(glm::radians(std::clamp(view.pose.fieldOfView, 1.0f, 170.0f)),
                         std::max(view.screenSize.x, 1.0f) / std::max(view.screenSize.y, 1.0f),
                         CameraView::kNear, farPlane);
    const glm::mat4 toWorld = glm::inverse(sliceProjection * view.view);
    std::array<glm::vec3, 8> corners;
    glm::vec3 centre(0.0f);
    // The three low bits of i choose the sides of the clip cube, so i = 5 is (1, -1, 1). Dividing
    // by w undoes the perspective and gives the slice's corner in world space; an eighth of each
    // adds up to their mean.
    for (int i = 0; i < 8; ++i) {
        const glm::vec4 p = toWorld * glm::vec4(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f,
                                                i & 4 ? 1.0f : -1.0f, 1.0f);
        corners[static_cast<size_t>(i)] = glm::vec3(p) / p.w;
        centre += corners[static_cast<size_t>(i)] / 8.0f;
    }
    // lookAt needs an up vector that is not parallel to the view direction, so a sun almost
    // overhead switches to the z axis. The default light has a y of about 0.84 and keeps the y
    // axis.
    const glm::vec3 up =
        std::abs(look_.toLight.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::mat4 lightView = glm::lookAt(centre + look_.toLight, centre, up);
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const glm::vec3& c : corners) {
        const glm::vec3 p = glm::vec3(lightView * glm::vec4(c, 1.0f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // Square and snapped to whole texels, so the shadows hold still while the camera glides.
    const float extent = std::max(hi.x - lo.x, hi.y - lo.y);
    const float texel = extent / static_cast<float>(shadows_.Size());
    glm::vec2 middle = (glm::vec2(lo) + glm::vec2(hi)) * 0.5f;
    middle = glm::floor(middle / texel) * texel;
    const float half = extent * 0.5f;
    // Casters between the sun and the view (a rail above the slice) still cast.
    const glm::mat4 lightProjection = glm::ortho(middle.x - half, middle.x + half, middle.y - half,
                                                 middle.y + half, -hi.z - 60.0f, -lo.z + 5.0f);
    // The view looks along negative z, so the depth planes are negated light-space values. Corners
    // with z from -13 to 11 give planes at -71 and 18: 60 units of extra room towards the sun and
    // 5 beyond the slice.
    return lightProjection * lightView;
}

uint64_t SceneRenderer::ShadowKey(const glm::mat4& lightViewProjection) const {
    // FNV-1a over the bits: an exact match or none.
    uint64_t key = 14695981039346656037ull;
    const auto add = [&key](const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        // Unsigned arithmetic wraps, as the hash expects. Since bytes are compared and not values,
        // 0.0 and -0.0 count as different and merely cause a redraw.
        for (size_t i = 0; i < size; ++i) key = (key ^ bytes[i]) * 1099511628211ull;
    };
    add(&lightViewProjection, sizeof(lightViewProjection));
    // A mesh counts by its address, not its vertices. Colour and camera distance are left out
    // because they do not alter the depths drawn. The order of the casters does count, which is
    // why they stay in the order they were gathered.
    for (const Drawable& d : casters_) {
        add(&d.mesh, sizeof(d.mesh));
        add(&d.model, sizeof(d.model));
    }
    return key;
}

void SceneRenderer::DrawShadows(const glm::mat4& lightViewProjection) {
    // A still picture (the start screen, the bench, the level-end panel, the ranking board)
    // keeps the map it has: a software renderer pays for the pass itself, the clear and the
    // hand-over of a second target between its threads, far more than for the casters in it.
    const uint64_t key = ShadowKey(lightViewProjection);
    // Leaving here skips the state changes below as well, so later passes must set up their own
    // framebuffer, viewport and depth test.
    if (key == shadowKey_) return;
    shadowKey_ = key;
    shadows_.Bind();
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    // Drawing only the faces turned away from the sun stores the depth of a closed mesh's far
    // side, which keeps its lit side from shadowing itself through rounding.
    glCullFace(GL_FRONT);
    shadowProgram_->Use();
    const GLint lightModel = shadowProgram_->Location("u_lightModel");
    for (const Drawable& d : casters_) {
        shadowProgram_->Set(lightModel, lightViewProjection * d.model);
        d.mesh->Draw();
    }
    // DrawMeshes turns culling on without choosing a side, so it would show the insides of meshes
    // if this were not put back.
    glCullFace(GL_BACK);
}

void SceneRenderer::DrawMeshes(const std::vector<Drawable>& drawables, const CameraView& view,
                               const glm::mat4& lightViewProjection, float seconds) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadows_.Texture());
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    // Going surface by surface binds each program at most once per call. Within a surface the
    // drawables keep the order of the list.
    for (int surface = 0; surface < kSurfaces; ++surface) {
        const GlProgram& p = *meshPrograms_[static_cast<size_t>(surface)];
        bool ready = false;
        GLint model = -1, normalMatrix = -1, color = -1, size = -1, marking = -1;
        for (const Drawable& d : drawables) {
            if (d.surface != surface) continue;
            // The uniforms shared by a whole pass are set at the first drawable of a surface, so a
            // surface with none costs no program switch.
            if (!ready) {
                p.Use();
                p.Set(p.Location("u_viewProjection"), view.viewProjection);
                p.Set(p.Location("u_lightViewProjection"), lightViewProjection);
                p.Set(p.Location("u_toLight"), look_.toLight);
                p.Set(p.Location("u_eye"), view.pose.position);
                p.Set(p.Location("u_time"), seconds);
                p.Set(p.Location("u_skyAmbient"), look_.skyAmbient);
                p.Set(p.Location("u_groundAmbient"), look_.groundAmbient);
                p.Set(p.Location("u_sunColor"), look_.sunColor);
                // Fog takes the sky's horizon colour, so distant pieces fade into the backdrop.
                // With the default look, a point 132.5 units away, midway between start and end,
                // is half fog.
                p.Set(p.Location("u_fogColor"), look_.horizon);
                p.Set(p.Location("u_fogStart"), look_.fogStart);
                p.Set(p.Location("u_fogEnd"), look_.fogEnd);
                p.Set(p.Location("u_shadowMap"), 0);
                model = p.Location("u_model");
                normalMatrix = p.Location("u_normalMatrix");
                color = p.Location("u_color");
                size = p.Location("u_size");
                marking = p.Location("u_marking");
                ready = true;
            }
            p.Set(model, d.model);
            // The inverse transpose keeps normals perpendicular under uneven scale. Stretching x
            // by 2 turns the tangent (1, -1, 0) into (2, -1, 0), and the normal (1, 1, 0) must
            // become (0.5, 1, 0) to stay at right angles to it.
            p.Set(normalMatrix, glm::transpose(glm::inverse(d.model)));
            p.Set(color, d.color);
            p.Set(size, d.size);
            // Only the marked ball's build declares u_marking; GL reports -1 for a uniform a
            // program does not have.
            if (marking >= 0) p.Set(marking, d.marking);
            d.mesh->Draw();
        }
    }
}

void SceneRenderer::DrawSky(const CameraView& view) {
    // Over the whole screen, before anything else, with no depth test: a software renderer
    // pays for the test on every pixel and skips the shading of none, so the sky drawn last
    // over what the meshes left cost it twice a plain pass.
    const GlProgram& p = *skyProgram_;
    p.Use();
    p.Set(p.Location("u_inverseViewProjection"), glm::inverse(view.viewProjection));
    p.Set(p.Location("u_eye"), view.pose.position);
    p.Set(p.Location("u_toLight"), look_.toLight);
    p.Set(p.Location("u_zenith"), look_.zenith);
    p.Set(p.Location("u_horizon"), look_.horizon);
    p.Set(p.Location("u_ground"), look_.ground);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVertexArray_);
    // Vertex numbers 0, 1 and 2 become the corners (-1, -1), (3, -1) and (-1, 3), one triangle
    // that covers the whole screen without a diagonal seam.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // The solid meshes come next and rely on depth writes being on, as DrawMeshes does not set the
    // mask itself.
    glDepthMask(GL_TRUE);
}

void SceneRenderer::DrawConfetti(engine::Engine& engine, const CameraView& view) {
    // The vertices are built anew each frame from each playing effect's position, elapsed time and
    // play count; clearing keeps the vector's capacity for the next frame.
    particles_.clear();
    for (engine::ParticleEffect* effect : engine::RenderRegistry::Of(engine).Effects())
        if (effect->IsPlaying())
            AppendConfetti(effect->GetTransform().WorldPosition(), effect->ElapsedSeconds(),
                           static_cast<uint32_t>(effect->PlayCount()), particles_);
    if (particles_.empty()) return;
    particleProgram_->Use();
    particleProgram_->Set(particleProgram_->Location("u_viewProjection"), view.viewProjection);
    glBindVertexArray(particleArray_);
    // A vertex array does not restore the GL_ARRAY_BUFFER binding, so the buffer is bound again
    // before its data is replaced.
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(particles_.size() * sizeof(ParticleVertex)),
                 particles_.data(), GL_STREAM_DRAW);
    glEnable(GL_DEPTH_TEST);
    // Confetti has to show from both sides; DrawMeshes turns culling on again for the glass.
    glDisable(GL_CULL_FACE);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(particles_.size()));
}

void SceneRenderer::Draw(engine::Engine& engine, glm::ivec2 drawableSize) {
    // Done before Gather, because the drawables hold plain pointers into this cache until the end
    // of the frame.
    meshes_.SweepExpired();
    const CameraView view(CameraPose(engine), glm::vec2(drawableSize));
    lastView_ = view;
    const glm::mat4 lightViewProjection = LightViewProjection(view);
    Gather(engine, view, lightViewProjection);
    DrawShadows(lightViewProjection);

    // Bound only after the shadow pass, which may have left its own framebuffer and viewport in
    // place.
    target_.Bind(drawableSize);
    // Only depth: the sky covers every pixel.
    glClear(GL_DEPTH_BUFFER_BIT);
    DrawSky(view);
    const auto seconds = static_cast<float>(engine.Time().Seconds());
    DrawMeshes(opaque_, view, lightViewProjection, seconds);
    DrawConfetti(engine, view);
    // Glass goes over everything behind it, the sky included, and writes no depth.
    glEnable(GL_BLEND);
    // Glass with an alpha of 0.25 adds a quarter of its own colour to three quarters of what is
    // already there, so the solid pieces and confetti must be drawn by now.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawMeshes(translucent_, view, lightViewProjection, seconds);
    // glClear also obeys the depth mask, so leaving it off would keep the next frame's depth
    // clears from taking effect.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    target_.ResolveToWindow();
    glBindVertexArray(0);
}

}  // namespace render
