#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <glm/vec3.hpp>
#include <map>
#include <memory>
#include <span>
#include <vector>

namespace render {

// Triangles as the renderer uploads them: positions, one normal per position (or none, and
// the upload works them out from the faces), and three indices a triangle.
struct MeshGeometry {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<uint32_t> indices;
};

// A unit cube about the origin (extents -0.5 to 0.5), with flat faces.
[[nodiscard]] MeshGeometry BoxGeometry();
// A sphere of diameter 1 about the origin.
[[nodiscard]] MeshGeometry SphereGeometry(int slices = 32, int stacks = 16);

// Triangles uploaded to the GPU once: a vertex array with positions and normals.
class GpuMesh {
public:
    explicit GpuMesh(const MeshGeometry& geometry);
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    void Draw() const;
    [[nodiscard]] bool Empty() const { return indexCount_ == 0; }
    // A sphere about every position, in the mesh's own space.
    [[nodiscard]] const glm::vec3& BoundsCentre() const { return boundsCentre_; }
    [[nodiscard]] float BoundsRadius() const { return boundsRadius_; }

private:
    GLuint vertexArray_ = 0;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    GLsizei indexCount_ = 0;
    glm::vec3 boundsCentre_{0.0f};
    float boundsRadius_ = 0.0f;
};

// The course's own meshes on the GPU, uploaded the first time one is drawn and kept while the
// mesh itself lives: a frame only looks its mesh up. Any mesh type with `positions`, `normals`
// and `indices` serves.
class GpuMeshCache {
public:
    template <class Mesh>
    const GpuMesh& For(const std::shared_ptr<const Mesh>& mesh) {
        Entry& entry = meshes_[mesh.get()];
        // A new mesh at the address of a freed one is uploaded afresh.
        if (!entry.uploaded || entry.owner.expired()) {
            entry.uploaded = std::make_unique<GpuMesh>(
                MeshGeometry{mesh->positions, mesh->normals, mesh->indices});
            entry.owner = mesh;
        }
        return *entry.uploaded;
    }
    [[nodiscard]] size_t Count() const { return meshes_.size(); }
    // Gives back the GPU copies of meshes freed since they were uploaded; once a frame.
    void SweepExpired();

private:
    struct Entry {
        std::weak_ptr<const void> owner;
        std::unique_ptr<GpuMesh> uploaded;
    };

    std::map<const void*, Entry> meshes_;
};

}  // namespace render
