#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A triangle mesh to draw: a curved track piece or a piece read from a file. Every three
// indices name one triangle's corners, counter-clockwise seen from the side its normals face.
// A mesh is built once and shared by every renderer that draws it.
struct Mesh {
    std::string name;
    std::vector<glm::vec3> positions;
    // One per position.
    std::vector<glm::vec3> normals;
    std::vector<uint32_t> indices;

    [[nodiscard]] size_t TriangleCount() const { return indices.size() / 3; }
};

using MeshRef = std::shared_ptr<const Mesh>;

}  // namespace engine
