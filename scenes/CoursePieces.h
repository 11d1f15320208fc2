#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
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

struct PieceShape {
    // Floor and walls.
    engine::MeshRef surface;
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
