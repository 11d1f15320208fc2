#pragma once

namespace physics {

class Collider;

// Two colliders striking each other in a physics step, and how hard: by how much the impulse
// that Bullet's solver spent between them (mass times change of speed) rose from the step
// before. A ball that rolls on across a floor, or rests on it, pushes about as hard at every
// step and makes no impacts; a ball that lands, that hits another, that strikes a bumper does,
// once for each meeting.
struct Impact {
    Collider& first;  // the earlier built of the two
    Collider& second;
    float impulse;
};

// Hears the impacts of each step, for what follows a hit without changing it: sound, sparks. It
// is told after the world step and before the step's trigger and collision calls, in the order
// of the colliders' build serials, and must not change the world.
class ImpactListener {
public:
    virtual ~ImpactListener() = default;
    virtual void OnImpact(const Impact& impact) = 0;
};

}  // namespace physics
