#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "contentreader/CourseLayout.h"
#include "platform/render/Mesh.h"

// The shapes of the pieces the course builds itself (every kind but mesh), in a piece's own
// frame (see CourseLayout.h): what the course recipe turns into scene objects.

struct Placement {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct PieceBox {
    Placement placement;
    glm::vec3 halfExtents{0.5f};
};

// An upright cylinder standing on the floor: a peg or a bumper.
struct PiecePost {
    Placement placement;
    float radius = 0.25f;
    float halfHeight = 0.75f;
};

// A part of a piece as the balls meet it: a box where the part is a flat rectangle (a floor),
// else the drawn triangles of that part alone (a wall along a slope, whose upright ends no box
// has; a funnel's narrowing floor; a curve). Each part on its own, a ball meets only the parts
// it is near, and the seams inside one part (a wall's two triangles, say) are smoothed.
struct PieceCollider {
    std::string name;
    // When `mesh` is null.
    PieceBox box;
    engine::MeshRef mesh;
};

struct PieceShape {
    // Floor and walls as they are drawn.
    engine::MeshRef surface;
    // And as the balls meet them.
    std::vector<PieceCollider> colliders;
    // The checkpoint gate across the middle of the piece.
    PieceBox gate;
    std::vector<PieceBox> lava;
    std::vector<PiecePost> posts;
    // Where the next piece starts, and how far its heading turns (radians, positive left).
    glm::vec3 exit{0.0f};
    float turn = 0.0f;
};

// The shape of a checked piece that starts where the course is `widthBefore` wide.
[[nodiscard]] PieceShape ShapeOf(const PieceLayout& piece, float widthBefore, float railHeight);

// The straight after a segment's last built piece, which carries the segment's finish line
// and its end wall.
struct RunOutShape {
    PieceShape piece;
    PieceBox finish;
    PieceBox end;
};
[[nodiscard]] RunOutShape RunOutOf(float slopeDegrees, float width, float railHeight);
