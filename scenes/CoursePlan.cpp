/*
 * Walks the course from its start, setting each piece where the one before it ended and turning it
 * to the heading reached there. One running point carries position, heading and width across
 * segments, so a segment begins where the last one stopped. A segment whose last piece is built
 * from its layout also gets a run-out, while one that ends in a mesh piece gets none.
 */
#include "scenes/CoursePlan.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat4x4.hpp>
#include <glm/trigonometric.hpp>

#include "scenes/CourseOrientation.h"

namespace {

// Where the chain of pieces has got to, in world terms.
struct ChainPoint {
    glm::vec3 position{0.0f};
    // About +y; 0 runs along +z.
    float heading = 0.0f;
    float width = 6.0f;
};

// The exit is in the piece's own frame, so it is turned by the old heading before the turn is
// added. At a heading of 90 degrees left, an exit of (0, -1, 8) moves the point by (8, -1.02, 0).
void Advance(ChainPoint& at, const glm::vec3& exit, float turn, float width) {
    at.position += course::Yaw(at.heading) * exit - glm::vec3(0.0f, kStepDown, 0.0f);
    at.heading += turn;
    at.width = width;
}

}  // namespace

glm::mat4 PlannedPiece::World() const {
    return glm::translate(glm::mat4(1.0f), placement.position) * glm::mat4_cast(placement.rotation);
}

std::string PlannedPiece::Name() const {
    const std::string piece =
        "segments[" + std::to_string(segment) + "].pieces[" + std::to_string(index) + "]";
    return kind == Kind::RunOut ? "the run-out after " + piece : piece;
}

std::vector<PlannedPiece> PlanCourse(const CourseLayout& course, const ObjPieces& pieces) {
    std::vector<PlannedPiece> plan;
    ChainPoint at{.width = course.width};
    for (size_t s = 0; s < course.segments.size(); ++s) {
        const std::vector<PieceLayout>& chain = course.segments[s].pieces;
        for (size_t p = 0; p < chain.size(); ++p) {
            const PieceLayout& layout = chain[p];
            PlannedPiece& piece = plan.emplace_back();
            piece.segment = s;
            piece.index = p;
            piece.placement = {.position = at.position, .rotation = course::Yaw(at.heading)};
            const float exitWidth = WidthsOf(layout, at.width).exit;
            if (PieceKindNamed(layout.kind) == PieceKind::Mesh) {
                piece.kind = PlannedPiece::Kind::Mesh;
                // The plan points into `pieces`, which has to outlive it.
                piece.mesh = &pieces.at(layout.file);
                piece.shape.surface = piece.mesh->surface;
                piece.shape.exit = piece.mesh->exit;
                piece.shape.turn = glm::radians(layout.turnDegrees);
                Advance(at, piece.shape.exit, piece.shape.turn, exitWidth);
                continue;
            }
            piece.shape = ShapeOf(layout, at.width, course.railHeight);
            Advance(at, piece.shape.exit, piece.shape.turn, exitWidth);
            if (p + 1 < chain.size()) continue;
            // Growing the vector may move its elements, so `piece` must not be used after this.
            PlannedPiece& runOut = plan.emplace_back();
            runOut.kind = PlannedPiece::Kind::RunOut;
            runOut.segment = s;
            runOut.index = p;
            runOut.placement = {.position = at.position, .rotation = course::Yaw(at.heading)};
            runOut.runOut = RunOutOf(layout.slopeDegrees, at.width, course.railHeight);
            runOut.shape = runOut.runOut->piece;
            Advance(at, runOut.shape.exit, 0.0f, at.width);
        }
    }
    return plan;
}
