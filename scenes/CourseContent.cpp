/*
 * Turns a course file into a LoadedCourse, or returns the first error met on the way. LoadCourse
 * goes from text to layout to mesh pieces, and each step works on what the one before produced.
 * The gate count and the clearance check come last because they need the layout and its loaded
 * pieces together.
 */
#include "scenes/CourseContent.h"

#include "scenes/ContentFile.h"
#include "scenes/CourseClearance.h"
#include "scenes/CoursePlan.h"

namespace {

// The progress score counts a track's checkpoints in its hundreds: a track with more would
// rank its last gates above the next track's first ones.
constexpr size_t kMostGatesPerTrack = 100;

std::optional<storage::Error> CheckGateCounts(const LoadedCourse& course,
                                              const std::string& shown) {
    for (size_t s = 0; s < course.layout.segments.size(); ++s) {
        size_t gates = 0;
        for (const PieceLayout& piece : course.layout.segments[s].pieces) {
            // A mesh piece brings the checkpoints of its loaded file, another piece one at most. A
            // track with a mesh of 98 and two marked pieces has 100 and passes; a third marked
            // piece makes 101 and fails.
            if (PieceKindNamed(piece.kind) == PieceKind::Mesh) {
                // `at` throws for a file that is not in the map, so the pieces must have been
                // loaded from this layout first.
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
    return std::nullopt;
}

}  // namespace

storage::Result<LoadedCourse> LoadCourse(const std::filesystem::path& contentFolder,
                                         const std::string& file, const CourseRules& rules) {
    const std::string shown = content::ShownPath(contentFolder, file);
    const storage::Result<std::string> text = content::ReadText(contentFolder, file);
    if (!text) return storage::Error{text.ErrorMessage()};
    storage::Result<CourseLayout> layout = ReadCourseLayout(*text, shown);
    if (!layout) return storage::Error{layout.ErrorMessage()};
    if (auto error = CheckCourseLayout(*layout, rules, shown)) return *error;
    storage::Result<ObjPieces> pieces = LoadObjPieces(*layout, contentFolder, shown);
    if (!pieces) return storage::Error{pieces.ErrorMessage()};
    LoadedCourse course{std::move(*layout), std::move(*pieces)};
    if (auto error = CheckGateCounts(course, shown)) return *error;
    if (auto error = CheckCourseKeepsClear(PlanCourse(course.layout, course.pieces), shown))
        return *error;
    return course;
}
