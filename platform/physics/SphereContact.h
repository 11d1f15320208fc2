#pragma once

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

#include <new>

class btPersistentManifold;

namespace physics::bullet {

// What a ball's closed-form contact test keeps with Bullet: one contact manifold between the
// sphere and the other body, made when Bullet pairs them (unless the pair needs no contacts)
// and let go with the pair, and which of the two Bullet hands first. The tests themselves
// differ only in how they find the contact (processCollision).
class SphereContact : public btActivatingCollisionAlgorithm {
public:
    SphereContact(const btCollisionAlgorithmConstructionInfo& info,
                  const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                  bool swapped);
    ~SphereContact() override;
    SphereContact(const SphereContact&) = delete;
    SphereContact& operator=(const SphereContact&) = delete;

    // None of the game's bodies asks for continuous collision.
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1.0f;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override;

    // Bullet's maker of a `Test` for each new pair, in the dispatcher's own memory.
    template <class Test>
    struct Maker final : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithm* CreateCollisionAlgorithm(
            btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
            const btCollisionObjectWrapper* body1) override {
            void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(Test));
            return new (memory) Test(info, body0, body1, m_swapped);
        }
    };

protected:
    [[nodiscard]] const btCollisionObjectWrapper* Sphere(
        const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1) const {
        return swapped_ ? body1 : body0;
    }
    [[nodiscard]] const btCollisionObjectWrapper* Other(
        const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1) const {
        return swapped_ ? body0 : body1;
    }

    btPersistentManifold* manifold_ = nullptr;
    const bool swapped_;
};

}  // namespace physics::bullet
