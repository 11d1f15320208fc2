/*
 * Builds the triangle meshes of floors, walls, blocks, cylinders and the finish line, and finds
 * the nearest point on a triangle. The shapes add corners to a MeshBuilder and join them by index,
 * passing a direction that each face must look towards. Normals pile up on the corners as
 * triangles arrive and get unit length only in Build, which comes last. Triangles that share a
 * corner index are therefore shaded smoothly into each other, while separate corners at the same
 * place keep an edge sharp.
 */
#include "scenes/CourseGeometry.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <memory>

uint32_t MeshBuilder::Corner(const glm::vec3& position) {
    mesh_.positions.push_back(position);
    mesh_.normals.push_back(glm::vec3(0.0f));
    return static_cast<uint32_t>(mesh_.positions.size() - 1);
}

// The order of a, b and c does not matter to the caller: `facing` decides the winding, and only
// its direction counts, not its length. If it lies exactly in the triangle's plane, the given
// order stands.
void MeshBuilder::Triangle(uint32_t a, uint32_t b, uint32_t c, const glm::vec3& facing) {
    const glm::vec3& pa = mesh_.positions[a];
    // The cross product is as long as twice the area, which gives the weighting below: legs of 3
    // and 4 at a right angle add a normal of length 12.
    glm::vec3 normal = glm::cross(mesh_.positions[b] - pa, mesh_.positions[c] - pa);
    if (glm::dot(normal, normal) == 0.0f) return;  // no area: nothing to touch or draw
    if (glm::dot(normal, facing) < 0.0f) {
        std::swap(b, c);
        normal = -normal;
    }
    mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    // Weighted by area: a sliver bends the shading no more than it weighs.
    for (uint32_t corner : {a, b, c}) mesh_.normals[corner] += normal;
}

// The corners go round the outline in order, as the quad is split along the diagonal from a to c.
void MeshBuilder::Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d, const glm::vec3& facing) {
    Triangle(a, b, c, facing);
    Triangle(a, c, d, facing);
}

engine::MeshRef MeshBuilder::Build(std::string name) {
    // A corner that no triangle used still has a zero normal, and normalizing that would divide by
    // zero.
    for (glm::vec3& normal : mesh_.normals)
        if (glm::dot(normal, normal) > 0.0f) normal = glm::normalize(normal);
    mesh_.name = std::move(name);
    auto mesh = std::make_shared<engine::Mesh>(std::move(mesh_));
    // Starts the builder afresh, so that the next mesh's indices count from 0 again.
    mesh_ = engine::Mesh{};
    return mesh;
}

namespace {

// Square to the slope, not straight up: along (0, -1, 4) with left (1, 0, 0) gives (0, 4, 1). With
// left the other way the product is (0, -4, -1) and gets flipped.
glm::vec3 FloorUp(const TrackSection& from, const TrackSection& to) {
    const glm::vec3 along = to.centre - from.centre;
    glm::vec3 up = glm::cross(along, from.left);
    if (up.y < 0.0f) up = -up;
    return up;
}

}  // namespace

void AddFloor(MeshBuilder& mesh, const std::vector<TrackSection>& sections, float fromAcross,
              float toAcross) {
    if (sections.size() < 2) return;
    std::vector<uint32_t> right, left;
    for (const TrackSection& section : sections) {
        // One pair of corners per section, shared by the stretches before and after it, so the
        // floor's shading runs on smoothly across the joint.
        right.push_back(mesh.Corner(section.Edge(fromAcross)));
        left.push_back(mesh.Corner(section.Edge(toAcross)));
    }
    for (size_t i = 0; i + 1 < sections.size(); ++i) {
        const glm::vec3 up = FloorUp(sections[i], sections[i + 1]);
        mesh.Quad(right[i], right[i + 1], left[i + 1], left[i], up);
    }
}

void AddWall(MeshBuilder& mesh, const std::vector<TrackSection>& sections, int side, float below) {
    if (sections.size() < 2) return;
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    std::vector<uint32_t> bottom, top;
    for (const TrackSection& section : sections) {
        const glm::vec3 edge = section.Edge(static_cast<float>(side));
        bottom.push_back(mesh.Corner(edge - up * below));
        top.push_back(mesh.Corner(edge + up * section.wallHeight));
    }
    for (size_t i = 0; i + 1 < sections.size(); ++i) {
        // `side` is a sign as well as a position: 1 makes the wall face against `left`, -1 along
        // it.
        const glm::vec3 inward = -sections[i].left * static_cast<float>(side);
        mesh.Quad(bottom[i], bottom[i + 1], top[i + 1], top[i], inward);
    }
}

void AddCrossWall(MeshBuilder& mesh, const TrackSection& section, float below,
                  const glm::vec3& facing, float fromAcross, float toAcross) {
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    const glm::vec3 right = section.Edge(fromAcross);
    const glm::vec3 left = section.Edge(toAcross);
    // The corners are new on each call, so the wall shares no shading with the floor or side walls
    // it meets.
    mesh.Quad(mesh.Corner(right - up * below), mesh.Corner(left - up * below),
              mesh.Corner(left + up * section.wallHeight),
              mesh.Corner(right + up * section.wallHeight), facing);
}

engine::MeshRef UnitCylinder() {
    // Built on the first call and shared by later ones. It has radius 0.5, height 1 and its middle
    // at the origin, with a cap on top but none below.
    static const engine::MeshRef cylinder = [] {
        constexpr int kSides = 16;
        MeshBuilder mesh;
        std::vector<uint32_t> bottom, top;
        for (int i = 0; i < kSides; ++i) {
            const float angle = glm::two_pi<float>() * static_cast<float>(i) / kSides;
            const glm::vec3 rim(0.5f * std::cos(angle), 0.0f, 0.5f * std::sin(angle));
            bottom.push_back(mesh.Corner(rim - glm::vec3(0.0f, 0.5f, 0.0f)));
            top.push_back(mesh.Corner(rim + glm::vec3(0.0f, 0.5f, 0.0f)));
        }
        for (int i = 0; i < kSides; ++i) {
            const int next = (i + 1) % kSides;
            // Half a step on, at the middle of the side: side 0 spans 0 to 22.5 degrees and faces
            // 11.25.
            const float angle = glm::two_pi<float>() * (static_cast<float>(i) + 0.5f) / kSides;
            const glm::vec3 out(std::cos(angle), 0.0f, std::sin(angle));
            mesh.Quad(bottom[i], bottom[next], top[next], top[i], out);
        }
        // The cap has its own rim corners, because sharing those of the sides would blend the two
        // normals and round off the edge.
        const uint32_t capCentre = mesh.Corner(glm::vec3(0.0f, 0.5f, 0.0f));
        std::vector<uint32_t> cap;
        for (int i = 0; i < kSides; ++i) {
            const float angle = glm::two_pi<float>() * static_cast<float>(i) / kSides;
            cap.push_back(
                mesh.Corner(glm::vec3(0.5f * std::cos(angle), 0.5f, 0.5f * std::sin(angle))));
        }
        for (int i = 0; i < kSides; ++i)
            mesh.Triangle(capCentre, cap[i], cap[(i + 1) % kSides], glm::vec3(0.0f, 1.0f, 0.0f));
        return mesh.Build("cylinder");
    }();
    return cylinder;
}

void AddBlock(MeshBuilder& mesh, const glm::vec3& centre, const glm::vec3& halfExtents) {
    for (int axis = 0; axis < 3; ++axis) {
        // The other two axes, in turn: axis 1 gives u = 2 and v = 0. Each of the six faces gets
        // four corners of its own, 24 in all, which keeps the block's edges sharp.
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (float side : {-1.0f, 1.0f}) {
            glm::vec3 facing(0.0f);
            facing[axis] = side;
            uint32_t corners[4];
            const float signs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (int i = 0; i < 4; ++i) {
                glm::vec3 corner = centre;
                corner[axis] += side * halfExtents[axis];
                corner[u] += signs[i][0] * halfExtents[u];
                corner[v] += signs[i][1] * halfExtents[v];
                corners[i] = mesh.Corner(corner);
            }
            mesh.Quad(corners[0], corners[1], corners[2], corners[3], facing);
        }
    }
}

FinishLineMeshes FinishLineLook(const glm::vec3& box) {
    constexpr float kSquare = 0.5f;
    constexpr float kBannerGap = 0.25f;
    constexpr float kPostHalfWidth = 0.12f;
    MeshBuilder light, dark;
    // Whole squares have to fill the width, so their size gives way: a half width of 2.6 makes 5.2
    // / 0.5 = 10.4, rounded to 10 columns of 0.52. At least two keep both shades in each row.
    const int columns = std::max(2, static_cast<int>(std::round(2.0f * box.x / kSquare)));
    const float square = 2.0f * box.x / static_cast<float>(columns);
    const float floorY = -box.y;
    const float bannerBottom = box.y + kBannerGap;
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < columns; ++column) {
            MeshBuilder& shade = (row + column) % 2 == 0 ? light : dark;
            const float x = -box.x + (static_cast<float>(column) + 0.5f) * square;
            const float offset = (static_cast<float>(row) - 0.5f) * square;
            // The band lies a hair over the floor, two squares deep across the line.
            AddBlock(shade, {x, floorY + 0.01f, offset}, {square / 2.0f, 0.01f, square / 2.0f});
            AddBlock(shade, {x, bannerBottom + (static_cast<float>(row) + 0.5f) * square, 0.0f},
                     {square / 2.0f, square / 2.0f, 0.06f});
        }
    const float postTop = bannerBottom + 2.0f * square;
    // The posts stand just outside the box, their inner faces at its sides, and reach from the
    // floor to the banner's top edge.
    for (float side : {-1.0f, 1.0f})
        AddBlock(dark, {side * (box.x + kPostHalfWidth), (floorY + postTop) / 2.0f, 0.0f},
                 {kPostHalfWidth, (postTop - floorY) / 2.0f, kPostHalfWidth});
    return {light.Build("finish light"), dark.Build("finish dark")};
}

// Ericson, Real-Time Collision Detection, 5.1.5: by the region of the triangle's plane that p
// falls in, a corner, an edge or the inside.
glm::vec3 NearestOnTriangle(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b,
                            const glm::vec3& c) {
    const glm::vec3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0.0f && d2 <= 0.0f) return a;
    const glm::vec3 bp = p - b;
    const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3) return b;
    const float vc = d1 * d4 - d3 * d2;
    // Beside edge ab. With a (0, 0, 0), b (4, 0, 0), c (0, 4, 0) and p (1, -2, 0), d1 is 4, d3 is
    // -12 and vc is -128, so the answer lies 4 / 16 along ab, at (1, 0, 0).
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) return a + ab * (d1 / (d1 - d3));
    const glm::vec3 cp = p - c;
    const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    // The two differences are p's reach along bc measured from b and from c, so their shares place
    // the point on that edge.
    if (va <= 0.0f && d4 - d3 >= 0.0f && d5 - d6 >= 0.0f)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const float denominator = 1.0f / (va + vb + vc);
    // Inside, va, vb and vc are the weights of a, b and c. For p (1, 1, 5) over the same triangle
    // they are 128, 64 and 64, which gives a quarter of ab plus a quarter of ac: (1, 1, 0).
    return a + ab * (vb * denominator) + ac * (vc * denominator);
}
