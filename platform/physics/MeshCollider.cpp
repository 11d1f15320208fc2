/*
 * Turns vertex and index arrays into a Bullet triangle mesh and a collider shape over it.
 * Parts::Build finishes both before the base class is constructed, because Collider takes them as
 * constructor arguments. The shape only points at the triangle mesh, so the mesh is handed to
 * Collider along with it.
 */
#include "platform/physics/MeshCollider.h"

#include <btBulletCollisionCommon.h>

#include "platform/physics/BulletMath.h"

namespace physics {

struct MeshCollider::Parts {
    std::shared_ptr<btTriangleMesh> mesh;
    std::unique_ptr<btCollisionShape> shape;
    // Counts the triangles accepted, which can be fewer than a third of the indices.
    int triangleCount = 0;

    static Parts Build(const std::vector<glm::vec3>& vertices,
                       const std::vector<uint32_t>& indices) {
        Parts parts;
        parts.mesh = std::make_shared<btTriangleMesh>();
        // An incomplete last triangle is ignored: seven indices give passes at 0 and 3, and the
        // seventh is never read.
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
            // A triangle naming a missing vertex is left out rather than read past the array.
            if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
            parts.mesh->addTriangle(bullet::ToBullet(vertices[a]), bullet::ToBullet(vertices[b]),
                                    bullet::ToBullet(vertices[c]));
            ++parts.triangleCount;
        }
        if (parts.triangleCount > 0) {
            parts.shape = std::make_unique<btBvhTriangleMeshShape>(parts.mesh.get(), true);
        } else {
            // Bullet builds no tree over no triangles; an empty shape touches nothing.
            parts.shape = std::make_unique<btEmptyShape>();
        }
        return parts;
    }
};

MeshCollider::MeshCollider(const std::vector<glm::vec3>& vertices,
                           const std::vector<uint32_t>& triangleIndices)
    : MeshCollider(Parts::Build(vertices, triangleIndices)) {}

// Moving the pointers out leaves the count in place, so it can still be read after the base is
// built.
MeshCollider::MeshCollider(Parts parts)
    : Collider(std::move(parts.shape), std::make_unique<btCollisionObject>(), false,
               std::move(parts.mesh)),
      triangleCount_(parts.triangleCount) {}

}  // namespace physics
