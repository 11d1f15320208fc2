#pragma once

#include <glm/vec3.hpp>

#include "platform/core/Behaviour.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace engine {

// Draws its object as a simple mesh in a material. It is drawn while it is enabled and its
// object is active; switching it off hides the object without touching its physics.
class MeshRenderer final : public Behaviour {
public:
    enum class MeshKind { Sphere, Box, Mesh };

    MeshRenderer() = default;
    MeshRenderer(MeshKind kind, const glm::vec3& size, MaterialRef material = nullptr)
        : kind(kind), size(size), material(std::move(material)) {}
    MeshRenderer(MeshRef mesh, const glm::vec3& scale, MaterialRef material = nullptr)
        : kind(MeshKind::Mesh), size(scale), material(std::move(material)), mesh(std::move(mesh)) {}

    [[nodiscard]] bool IsDrawn() const { return IsActiveAndEnabled(); }

    MeshKind kind = MeshKind::Box;
    // A sphere's diameter on every axis, a box's full extents, a mesh's scale.
    glm::vec3 size{1.0f};
    MaterialRef material;
    // What a renderer of kind Mesh draws.
    MeshRef mesh;

protected:
    // Joins and leaves the renderer's list of what to draw.
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
