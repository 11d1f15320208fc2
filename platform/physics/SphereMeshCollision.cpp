/*
 * Collides a sphere with a triangle mesh, one triangle at a time. processCollision moves the
 * sphere's centre into the mesh's frame and asks the mesh for the triangles around it. The mesh
 * calls NearTriangles back for each, which uses NearestOnTriangle to measure the gap and adds a
 * contact if it is within reach. All these contacts share the pair's one manifold, which is
 * refreshed once the walk is over.
 */
#include "platform/physics/SphereMeshCollision.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <btBulletCollisionCommon.h>

namespace physics::bullet {

// By regions of the triangle's plane: each corner's, each edge's, and the face's.
btVector3 NearestOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b,
                            const btVector3& c) {
    const btVector3 ab = b - a, ac = c - a, ap = p - a;
    const btScalar d1 = ab.dot(ap), d2 = ac.dot(ap);
    if (d1 <= 0.0f && d2 <= 0.0f) return a;
    const btVector3 bp = p - b;
    const btScalar d3 = ab.dot(bp), d4 = ac.dot(bp);
    if (d3 >= 0.0f && d4 <= d3) return b;
    // vc, vb and va are the unscaled weights of corners c, b and a; one at or below zero puts p on
    // or beyond the edge opposite that corner. For a (0,0,0), b (4,0,0), c (0,4,0) and p (1,-2,0),
    // d1 is 4, d3 is -12 and vc is -128, so the answer lies 4/16 along ab, at (1,0,0).
    const btScalar vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) return a + ab * (d1 / (d1 - d3));
    const btVector3 cp = p - c;
    const btScalar d5 = ab.dot(cp), d6 = ac.dot(cp);
    if (d6 >= 0.0f && d5 <= d6) return c;
    const btScalar vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) return a + ac * (d2 / (d2 - d6));
    const btScalar va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const btScalar sum = va + vb + vc;
    if (sum == 0.0f) return a;  // no area: the corner serves
    // Inside the face the weights, divided by their sum, place the point. With the same triangle
    // and p (1,1,3), va is 128 and vb and vc are 64, which gives a quarter of each edge: (1,1,0).
    return a + ab * (vb / sum) + ac * (vc / sum);
}

namespace {

// Adds a contact for every triangle within reach of the sphere's centre, in the mesh's frame.
class NearTriangles final : public btTriangleCallback {
public:
    NearTriangles(const btCollisionObjectWrapper& mesh, btManifoldResult& result, bool swapped,
                  const btVector3& centre, btScalar radius, btScalar reach)
        : mesh_(mesh),
          result_(result),
          swapped_(swapped),
          centre_(centre),
          radius_(radius),
          reach_(reach) {}

    void processTriangle(btVector3* triangle, int part, int index) override {
        const btVector3 nearest = NearestOnTriangle(centre_, triangle[0], triangle[1], triangle[2]);
        btVector3 normal = centre_ - nearest;
        const btScalar gap2 = normal.length2();
        // The mesh is searched with a box, whose corners lie further from the centre than the
        // reach.
        if (gap2 > reach_ * reach_) return;
        btScalar gap = 0.0f;
        // The normal runs towards the sphere's centre whatever the triangle's winding, so both
        // faces push the ball back to the side its centre is on.
        if (gap2 > SIMD_EPSILON) {
            gap = btSqrt(gap2);
            normal /= gap;
        } else {
            // The centre lies on the triangle: out along its face.
            normal = (triangle[1] - triangle[0]).cross(triangle[2] - triangle[0]);
            // A triangle with next to no area has no face direction to normalize.
            if (normal.length2() <= SIMD_EPSILON * SIMD_EPSILON) return;
            normal.normalize();
        }
        // The triangle stands in for the mesh while the contact is added, so that Bullet's
        // contact-added hook knows which triangle was met.
        btTriangleShape shape(triangle[0], triangle[1], triangle[2]);
        const btCollisionObjectWrapper wrap(&mesh_, &shape, mesh_.getCollisionObject(),
                                            mesh_.getWorldTransform(), part, index);
        const btTransform& pose = mesh_.getWorldTransform();
        if (swapped_) {
            const btCollisionObjectWrapper* before = result_.getBody0Wrap();
            result_.setBody0Wrap(&wrap);
            result_.setShapeIdentifiersA(part, index);
            result_.addContactPoint(pose.getBasis() * normal, pose(nearest), gap - radius_);
            result_.setBody0Wrap(before);
        } else {
            const btCollisionObjectWrapper* before = result_.getBody1Wrap();
            result_.setBody1Wrap(&wrap);
            result_.setShapeIdentifiersB(part, index);
            result_.addContactPoint(pose.getBasis() * normal, pose(nearest), gap - radius_);
            result_.setBody1Wrap(before);
        }
    }

private:
    const btCollisionObjectWrapper& mesh_;
    btManifoldResult& result_;
    bool swapped_;
    btVector3 centre_;
    btScalar radius_;
    btScalar reach_;
};

}  // namespace

void SphereMeshCollision::processCollision(const btCollisionObjectWrapper* body0,
                                           const btCollisionObjectWrapper* body1,
                                           const btDispatcherInfo&, btManifoldResult* result) {
    if (!manifold_) return;
    const btCollisionObjectWrapper* sphereWrap = Sphere(body0, body1);
    const btCollisionObjectWrapper* meshWrap = Other(body0, body1);
    const auto* sphere = static_cast<const btSphereShape*>(sphereWrap->getCollisionShape());
    const auto* mesh = static_cast<const btConcaveShape*>(meshWrap->getCollisionShape());
    const btVector3 centre =
        meshWrap->getWorldTransform().invXform(sphereWrap->getWorldTransform().getOrigin());
    const btScalar radius = sphere->getRadius();
    // Reaching past the radius by the breaking threshold lets in contacts that do not touch yet:
    // with radius 0.5 and threshold 0.02, a gap of 0.51 is added at distance 0.01.
    const btScalar reach = radius + manifold_->getContactBreakingThreshold();

    result->setPersistentManifold(manifold_);
    NearTriangles near(*meshWrap, *result, swapped_, centre, radius, reach);
    const btVector3 extent(reach, reach, reach);
    mesh->processAllTriangles(&near, centre - extent, centre + extent);
    // Contacts from earlier steps stay in the manifold, so this runs even when no triangle was
    // near: it measures them again at the current poses and drops those that have drifted apart.
    if (manifold_->getNumContacts()) result->refreshContactPoints();
}

}  // namespace physics::bullet
