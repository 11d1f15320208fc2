#include "platform/physics/MeshCollider.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>
#include <btBulletCollisionCommon.h>

#include "platform/physics/BulletMath.h"

namespace physics {

namespace {

// What the shape points into: its triangles and what Bullet knows of the edges between them.
struct MeshData {
    btTriangleMesh triangles;
    btTriangleInfoMap edges;
};

// Bullet calls this for every new contact point of an object that asks for it (only smoothed
// meshes do); it turns a contact with an edge shared by two faces to the faces' direction.
bool SmoothInternalEdge(btManifoldPoint& point, const btCollisionObjectWrapper* body0, int, int,
                        const btCollisionObjectWrapper* body1, int part1, int index1) {
    // The mesh's side of a ball's contact is its second body, one triangle of it.
    btAdjustInternalEdgeContacts(point, body1, body0, part1, index1);
    return true;
}

}  // namespace

struct MeshCollider::Parts {
    std::shared_ptr<MeshData> data;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> body;
    // Counts the triangles accepted, which can be fewer than a third of the indices.
    int triangleCount = 0;

    static Parts Build(const std::vector<glm::vec3>& vertices, const std::vector<uint32_t>& indices,
                       Edges edges) {
        Parts parts;
        parts.data = std::make_shared<MeshData>();
        parts.body = std::make_unique<btCollisionObject>();
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
            // A triangle naming a missing vertex is left out rather than read past the array.
            if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
            parts.data->triangles.addTriangle(bullet::ToBullet(vertices[a]),
                                              bullet::ToBullet(vertices[b]),
                                              bullet::ToBullet(vertices[c]));
            ++parts.triangleCount;
        }
        if (parts.triangleCount == 0) {
            // Bullet builds no tree over no triangles; an empty shape touches nothing.
            parts.shape = std::make_unique<btEmptyShape>();
            return parts;
        }
        auto mesh = std::make_unique<btBvhTriangleMeshShape>(&parts.data->triangles, true);
        if (edges == Edges::Smoothed) {
            btGenerateInternalEdgeInfo(mesh.get(), &parts.data->edges);
            parts.body->setCollisionFlags(parts.body->getCollisionFlags() |
                                          btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
            // Bullet's one hook for it; every smoothed mesh sets the same function.
            gContactAddedCallback = SmoothInternalEdge;
        }
        parts.shape = std::move(mesh);
        return parts;
    }
};

MeshCollider::MeshCollider(const std::vector<glm::vec3>& vertices,
                           const std::vector<uint32_t>& triangleIndices, Edges edges)
    : MeshCollider(Parts::Build(vertices, triangleIndices, edges)) {}

MeshCollider::MeshCollider(Parts parts)
    : Collider(std::move(parts.shape), std::move(parts.body), false, std::move(parts.data)),
      triangleCount_(parts.triangleCount) {}

}  // namespace physics
