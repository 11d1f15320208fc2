#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "platform/render/Mesh.h"

// The triangle meshes of the course's pieces, made in a piece's own frame (see CourseLayout.h):
// a floor swept through cross-sections along the piece, with walls standing on its edges.

// A cross-section of a piece's floor.
struct TrackSection {
    glm::vec3 centre{0.0f};
    // From the centre toward the left edge, of unit length; it tilts on a banked floor.
    glm::vec3 left{1.0f, 0.0f, 0.0f};
    float halfWidth = 3.0f;
    // How far the walls rise above the floor's edges.
    float wallHeight = 1.5f;

    [[nodiscard]] glm::vec3 Edge(float across) const {
        return centre + left * (across * halfWidth);
    }
};

// Collects triangles with shared corners and gives each corner the mean normal of its faces,
// so that a curved floor is drawn smooth.
class MeshBuilder {
public:
    uint32_t Corner(const glm::vec3& position);
    // Winds the triangle so that its front faces the side of `facing`.
    void Triangle(uint32_t a, uint32_t b, uint32_t c, const glm::vec3& facing);
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d, const glm::vec3& facing);
    [[nodiscard]] bool Empty() const { return mesh_.indices.empty(); }
    [[nodiscard]] engine::MeshRef Build(std::string name);

private:
    engine::Mesh mesh_;
};

// The floor between consecutive sections, across the stretch from `fromAcross` to `toAcross`
// (-1 is the right edge, 1 the left one), facing up.
void AddFloor(MeshBuilder& mesh, const std::vector<TrackSection>& sections,
              float fromAcross = -1.0f, float toAcross = 1.0f);

// The wall along the left (side 1) or right (side -1) edge of the sections, facing the middle,
// reaching `below` under the floor so that no seam opens where two pieces meet.
void AddWall(MeshBuilder& mesh, const std::vector<TrackSection>& sections, int side,
             float below = 0.3f);

// A wall across the floor at a section, over the stretch from `fromAcross` to `toAcross`, from
// `below` under the floor to the section's wall height: the face of a drop's step, or the
// shoulder where a piece starts wider than the one before it. It faces `facing`.
void AddCrossWall(MeshBuilder& mesh, const TrackSection& section, float below,
                  const glm::vec3& facing, float fromAcross = -1.0f, float toAcross = 1.0f);

// A box with flat faces around `centre`, its faces' corners not shared, so that it reads with
// sharp edges.
void AddBlock(MeshBuilder& mesh, const glm::vec3& centre, const glm::vec3& halfExtents);

// How a finish line looks, in the frame of its solid box (centred in it, +y up, the course
// running along +z): a checkered band on the floor under it and a checkered banner on two
// posts over it, the banner clear of the box so that the balls are seen rolling into the line.
struct FinishLineMeshes {
    engine::MeshRef light;
    engine::MeshRef dark;
};
[[nodiscard]] FinishLineMeshes FinishLineLook(const glm::vec3& boxHalfExtents);

// The point of the triangle a, b, c nearest to p.
[[nodiscard]] glm::vec3 NearestOnTriangle(const glm::vec3& p, const glm::vec3& a,
                                          const glm::vec3& b, const glm::vec3& c);

// An upright cylinder of radius 0.5 and height 1 around the origin, for pegs and bumpers,
// scaled by their renderers.
[[nodiscard]] engine::MeshRef UnitCylinder();
