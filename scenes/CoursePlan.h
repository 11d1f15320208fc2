#pragma once

#include <cstddef>
#include <glm/mat4x4.hpp>
#include <optional>
#include <string>
#include <vector>

#include "contentreader/CourseLayout.h"
#include "contentreader/ObjPiece.h"
#include "scenes/CoursePieces.h"

// Where every piece of a course lies and what it is, in course order from the bench: each
// segment's pieces, and after the last built piece of a segment its run-out. The course recipe
// builds the pieces where the plan puts them; the content rules check the plan for a course
// that runs into itself.
struct PlannedPiece {
    enum class Kind { Built, RunOut, Mesh };
    Kind kind = Kind::Built;
    size_t segment = 0;
    // The piece's place in its segment; a run-out has the place of the piece before it.
    size_t index = 0;
    // The piece's own frame in the world: its origin on the middle of its entry edge, turned by
    // the course's heading there.
    Placement placement;
    // Its floor, walls, gate, lava and posts (a run-out's finish and end wall in `runOut`); a
    // mesh piece has only its surface here, the rest in `mesh`.
    PieceShape shape;
    std::optional<RunOutShape> runOut;
    const ObjPiece* mesh = nullptr;

    [[nodiscard]] glm::mat4 World() const;
    // "segments[2].pieces[1]", or "the run-out after segments[2].pieces[3]".
    [[nodiscard]] std::string Name() const;
};

// The plan of a checked layout (CheckCourseLayout) with the OBJ pieces it names.
[[nodiscard]] std::vector<PlannedPiece> PlanCourse(const CourseLayout& course,
                                                   const ObjPieces& pieces);

// Each piece starts this much below where the one before it ended, so that a ball steps down
// onto the next floor instead of catching its edge.
inline constexpr float kStepDown = 0.02f;
