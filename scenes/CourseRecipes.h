#pragma once

#include <vector>

#include "platform/core/Engine.h"
#include "scenes/CourseColliders.h"
#include "scenes/CourseLayout.h"
#include "scenes/ObjPiece.h"
#include "scenes/RaceRecipes.h"

class BallBench;
class Track;

// What a level's course recipe built: the bench and the tracks that the race manager drives.
struct BuiltCourse {
    BallBench& bench;
    // One per segment, in course order.
    std::vector<Track*> tracks;
};

// Builds a level's whole course from a checked layout (CheckCourseLayout) and the OBJ pieces
// it names (LoadObjPieces): the bench with its spawn points and blocker at the origin, heading
// +z; one Track per segment with its pieces, one checkpoint gate per piece, its end wall and
// its finish line with confetti (both hidden until the race makes the segment the last one);
// and the lava floor under everything. Every object that takes part in physics is drawn too:
// boxes and cylinders by kind and size, floors and walls as shared meshes, lava glowing.
BuiltCourse BuildCourse(engine::Engine& engine, const CourseLayout& course, const ObjPieces& pieces,
                        engine::Template ballTemplate = BallTemplate(),
                        CourseColliders colliders = CourseColliders::Solids);
