#include "contentreader/CourseContent.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "contentreader/ContentFile.h"
#include "contentreader/CourseClearance.h"
#include "platform/core/Numbers.h"
#include "scenes/CoursePlan.h"

namespace {

// The progress score counts a track's checkpoints in its hundreds: a track with more would
// rank its last gates above the next track's first ones.
constexpr size_t kMostGatesPerTrack = 100;
// Five times the shipped courses: a longer race has lost its watchers long before the balls
// reach the finish, and checking a longer course for running into itself takes seconds.
constexpr float kMostCourseLength = 1000.0f;

storage::Result<void> CheckGateCounts(const LoadedCourse& course, const std::string& shown) {
    for (size_t s = 0; s < course.layout.segments.size(); ++s) {
        size_t gates = 0;
        for (const PieceLayout& piece : course.layout.segments[s].pieces) {
            if (PieceKindNamed(piece.kind) == PieceKind::Mesh) {
                gates += course.pieces.at(piece.file).checkPoints.size();
            } else if (piece.checkPoint) {
                ++gates;
            }
        }
        if (gates > kMostGatesPerTrack)
            return storage::Error{
                shown + ": segments[" + std::to_string(s) + "].pieces: " + std::to_string(gates) +
                " checkpoints; a track holds at most " + std::to_string(kMostGatesPerTrack)};
    }
    return {};
}

// How far a ball rolls from the bench to the last finish: each piece's way from its entry to its
// exit, round a curve's centre line. Worked out from the layout, before any piece is built.
storage::Result<void> CheckCourseLength(const LoadedCourse& course, const std::string& shown) {
    float length = 0.0f;
    for (const SegmentLayout& segment : course.layout.segments) {
        for (const PieceLayout& piece : segment.pieces) {
            switch (PieceKindNamed(piece.kind).value_or(PieceKind::Ramp)) {
                case PieceKind::Curve:
                    length += piece.radius * glm::radians(std::abs(piece.turnDegrees));
                    break;
                case PieceKind::Drop:
                    length += piece.length + piece.landing;
                    break;
                case PieceKind::Mesh:
                    length += glm::length(course.pieces.at(piece.file).exit);
                    break;
                default:
                    length += piece.length;
                    break;
            }
        }
    }
    if (length <= kMostCourseLength) return {};
    return storage::Error{shown + ": segments: the course is " +
                          engine::FloatText(std::round(length)) +
                          " long from the bench to its last finish; a race on it must end, so it "
                          "may be " +
                          engine::FloatText(kMostCourseLength) + " at most"};
}

}  // namespace

storage::Result<LoadedCourse> LoadCourse(const std::filesystem::path& contentFolder,
                                         const std::string& file, const CourseRules& rules) {
    const std::string shown = content::ShownPath(contentFolder, file);
    const storage::Result<std::string> text = content::ReadText(contentFolder, file);
    if (!text) return storage::Error{text.ErrorMessage()};
    storage::Result<CourseLayout> layout = ReadCourseLayout(*text, shown);
    if (!layout) return storage::Error{layout.ErrorMessage()};
    if (storage::Result<void> kept = CheckCourseLayout(*layout, rules, shown); !kept)
        return storage::Error{kept.ErrorMessage()};
    storage::Result<ObjPieces> pieces = LoadObjPieces(*layout, contentFolder, shown);
    if (!pieces) return storage::Error{pieces.ErrorMessage()};
    LoadedCourse course{std::move(*layout), std::move(*pieces)};
    // In this order: a course too long to race takes seconds to check for running into itself.
    if (storage::Result<void> kept = CheckGateCounts(course, shown); !kept)
        return storage::Error{kept.ErrorMessage()};
    if (storage::Result<void> kept = CheckCourseLength(course, shown); !kept)
        return storage::Error{kept.ErrorMessage()};
    if (storage::Result<void> kept =
            CheckCourseKeepsClear(PlanCourse(course.layout, course.pieces), shown);
        !kept)
        return storage::Error{kept.ErrorMessage()};
    return course;
}
