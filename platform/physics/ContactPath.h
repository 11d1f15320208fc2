#pragma once

namespace physics {

// How Bullet finds the contacts of the balls.
enum class ContactPath {
    // Bullet's own defaults: a ball against a box or a cylinder through its general convex test
    // (GJK), and a pass at every step that looks ahead for fast bodies, whether any body asked
    // for it or not. The game ran this way before; a benchmark compares the two.
    General,
    // Balls against boxes, upright cylinders and triangle meshes in closed form (Bullet's own
    // test for boxes, which it leaves off, and ours for cylinders and meshes), and no look-ahead
    // while no body asks for continuous collision: none of the game's does.
    Analytic,
};

}  // namespace physics
