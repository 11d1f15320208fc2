#pragma once

// How the course meets the balls. The game plays on solids: boxes, and the convex solids of
// flat parts whose outline is no rectangle, with triangles only where a floor or wall curves
// (their inner edges smoothed). The triangle meshes that are drawn, colliding as they are, is
// how the game played before; it is kept so that a benchmark can set the two side by side.
enum class CourseColliders { Solids, TriangleMeshes };
