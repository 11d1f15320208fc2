#pragma once

#include <vector>

#include "contentreader/CourseLayout.h"
#include "contentreader/ObjPiece.h"
#include "platform/core/Engine.h"
#include "scenes/CourseColliders.h"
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
// +z; one Track per segment with its pieces, a checkpoint gate on each piece that asks for one
// (a mesh piece's gates come from its file), its end wall and its finish line with confetti
// (both hidden until the race makes the segment the last one); and the lava floor under
// everything. What the balls touch is drawn (boxes and cylinders by kind and size, floors and
// walls as shared meshes, the pits' lava glowing), but for the checkpoint gates, the finish
// line's box, drawn as a checkered band and banner, and the lava floor, which a ball that leaves
// the course falls out of sight to reach.
BuiltCourse BuildCourse(engine::Engine& engine, const CourseLayout& course, const ObjPieces& pieces,
                        engine::Template ballTemplate = BallTemplate(),
                        CourseColliders colliders = CourseColliders::Solids);
