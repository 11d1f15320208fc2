#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/physics/Collider.h"

namespace physics {

// A static triangle mesh in its object's frame: a curved track piece. Every three indices
// name one triangle's vertices.
//
// A ball rolling across the edge between two triangles can meet that edge instead of the faces
// beside it, and be knocked off its line as by a ridge that is not there. With smoothed edges
// (the default), Bullet turns such a contact to the face's own direction wherever the edge is
// shared by two triangles, as a ball rolling over the mesh expects.
class MeshCollider final : public Collider {
public:
    enum class Edges { Smoothed, AsTheyAre };

    MeshCollider(const std::vector<glm::vec3>& vertices,
                 const std::vector<uint32_t>& triangleIndices, Edges edges = Edges::Smoothed);

    [[nodiscard]] int TriangleCount() const { return triangleCount_; }

private:
    struct Parts;
    MeshCollider(Parts parts);

    int triangleCount_;
};

}  // namespace physics
