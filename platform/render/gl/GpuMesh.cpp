/*
 * Builds triangle geometry in memory and moves it into OpenGL buffers that can be drawn again and
 * again. The box and sphere builders return plain geometry; the GpuMesh constructor fills in
 * missing normals, drops bad triangles, interleaves and uploads the rest, and keeps just the
 * handles, the index count and a bounding sphere. Uploading, drawing and freeing call OpenGL, so
 * they need a current context, and so does the cache's sweep, because dropping an entry destroys
 * its mesh.
 */
#include "platform/render/gl/GpuMesh.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <numbers>

namespace render {

namespace {

struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
};

// Normals from the faces, averaged at shared positions, for meshes that came without them.
std::vector<glm::vec3> FaceNormals(const MeshGeometry& geometry) {
    std::vector<glm::vec3> normals(geometry.positions.size(), glm::vec3(0.0f));
    for (size_t i = 0; i + 2 < geometry.indices.size(); i += 3) {
        const uint32_t a = geometry.indices[i], b = geometry.indices[i + 1],
                       c = geometry.indices[i + 2];
        if (a >= normals.size() || b >= normals.size() || c >= normals.size()) continue;
        // Left unnormalised: its length is twice the triangle's area, so larger faces weigh more
        // in the average.
        const glm::vec3 n = glm::cross(geometry.positions[b] - geometry.positions[a],
                                       geometry.positions[c] - geometry.positions[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    // A position that no triangle uses, or whose faces cancel out, sums to zero; normalising that
    // would give NaN, so it points up instead.
    for (glm::vec3& n : normals) n = glm::length(n) > 0.0f ? glm::normalize(n) : glm::vec3(0, 1, 0);
    return normals;
}

}  // namespace

MeshGeometry BoxGeometry() {
    MeshGeometry box;
    const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {1.0f, -1.0f}) {
            const glm::vec3 normal = axes[axis] * sign;
            // Flipping u along with the normal keeps u cross v equal to the normal, so both sides
            // wind counter-clockwise from outside: for -x, u is -y, v is +z and their cross
            // product is -x.
            const glm::vec3 u = axes[(axis + 1) % 3] * sign;
            const glm::vec3 v = axes[(axis + 2) % 3];
            const auto base = static_cast<uint32_t>(box.positions.size());
            for (auto [su, sv] :
                 {std::pair{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}}) {
                // Faces share no corners, since each needs its own normal: 24 vertices and 36
                // indices in all.
                box.positions.push_back(0.5f * (normal + su * u + sv * v));
                box.normals.push_back(normal);
            }
            for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) box.indices.push_back(base + i);
        }
    }
    return box;
}

MeshGeometry SphereGeometry(int slices, int stacks) {
    MeshGeometry sphere;
    for (int stack = 0; stack <= stacks; ++stack) {
        const float polar =
            std::numbers::pi_v<float> * static_cast<float>(stack) / static_cast<float>(stacks);
        // The last slice repeats the first one's place, so a row holds slices + 1 vertices and the
        // index arithmetic below needs no wrap-around.
        for (int slice = 0; slice <= slices; ++slice) {
            const float azimuth = 2.0f * std::numbers::pi_v<float> * static_cast<float>(slice) /
                                  static_cast<float>(slices);
            const glm::vec3 n(std::sin(polar) * std::cos(azimuth), std::cos(polar),
                              std::sin(polar) * std::sin(azimuth));
            sphere.positions.push_back(0.5f * n);
            sphere.normals.push_back(n);
        }
    }
    const auto row = static_cast<uint32_t>(slices + 1);
    for (uint32_t stack = 0; stack < static_cast<uint32_t>(stacks); ++stack) {
        for (uint32_t slice = 0; slice < static_cast<uint32_t>(slices); ++slice) {
            const uint32_t a = stack * row + slice, b = a + row;
            // Wound counter-clockwise from outside. With 32 slices a row is 33 long, so stack 1,
            // slice 0 gives 33, 34, 66 and 34, 67, 66.
            for (uint32_t i : {a, a + 1, b, a + 1, b + 1, b}) sphere.indices.push_back(i);
        }
    }
    return sphere;
}

GpuMesh::GpuMesh(const MeshGeometry& geometry) {
    // A count that differs from the positions' is treated as no normals at all, which also keeps
    // normals[i] in range below.
    const std::vector<glm::vec3> normals = geometry.normals.size() == geometry.positions.size()
                                               ? geometry.normals
                                               : FaceNormals(geometry);
    std::vector<Vertex> vertices;
    vertices.reserve(geometry.positions.size());
    for (size_t i = 0; i < geometry.positions.size(); ++i)
        vertices.push_back({geometry.positions[i], normals[i]});
    // Indices past the end of the positions would read outside the buffer: such a triangle is
    // left out.
    std::vector<uint32_t> indices;
    indices.reserve(geometry.indices.size());
    for (size_t i = 0; i + 2 < geometry.indices.size(); i += 3) {
        const uint32_t* t = &geometry.indices[i];
        if (t[0] < vertices.size() && t[1] < vertices.size() && t[2] < vertices.size())
            indices.insert(indices.end(), t, t + 3);
    }

    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &indexBuffer_);
    // The vertex array records this binding, so it must be bound first and stay bound until the
    // setup is done.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // Slots 0 and 1 must match the vertex shader's position and normal inputs.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, normal)));
    glBindVertexArray(0);
    indexCount_ = static_cast<GLsizei>(indices.size());

    // Without positions the bounds stay a zero sphere at the origin, and front() is never called
    // on an empty vector.
    if (geometry.positions.empty()) return;
    glm::vec3 lo = geometry.positions.front(), hi = lo;
    for (const glm::vec3& p : geometry.positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // The centre of the bounding box, then the farthest position from it: for the unit cube the
    // origin and about 0.866.
    boundsCentre_ = (lo + hi) * 0.5f;
    for (const glm::vec3& p : geometry.positions)
        boundsRadius_ = std::max(boundsRadius_, glm::distance(p, boundsCentre_));
}

GpuMesh::~GpuMesh() {
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
}

// Uses whatever program and uniforms the caller has set, and leaves its vertex array bound.
void GpuMesh::Draw() const {
    if (indexCount_ == 0) return;
    glBindVertexArray(vertexArray_);
    glDrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr);
}

void GpuMeshCache::SweepExpired() {
    // Erasing an entry runs the GpuMesh destructor, which frees its buffers; the key is a bare
    // address and is not followed.
    std::erase_if(meshes_, [](const auto& entry) { return entry.second.owner.expired(); });
}

}  // namespace render
