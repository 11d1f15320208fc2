#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/physics/Collider.h"

namespace physics {

// A static triangle mesh in its object's frame: a curved track piece. Every three indices
// name one triangle's vertices.
class MeshCollider final : public Collider {
public:
    MeshCollider(const std::vector<glm::vec3>& vertices,
                 const std::vector<uint32_t>& triangleIndices);

    [[nodiscard]] int TriangleCount() const { return triangleCount_; }

private:
    struct Parts;
    MeshCollider(Parts parts);

    int triangleCount_;
};

}  // namespace physics
