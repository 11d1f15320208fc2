#include "contentreader/CourseLayout.h"

#include <array>
#include <cmath>
#include <glm/trigonometric.hpp>
#include <set>
#include <type_traits>

#include "contentreader/ContentChecks.h"
#include "contentreader/ContentFile.h"
#include "platform/core/Numbers.h"

namespace {

constexpr std::array<std::pair<std::string_view, PieceKind>, 8> kKindNames{{
    {"ramp", PieceKind::Ramp},
    {"curve", PieceKind::Curve},
    {"funnel", PieceKind::Funnel},
    {"pegs", PieceKind::Pegs},
    {"bumpers", PieceKind::Bumpers},
    {"drop", PieceKind::Drop},
    {"lavaPit", PieceKind::LavaPit},
    {"mesh", PieceKind::Mesh},
}};

constexpr float kMaxLength = 200.0f;
constexpr float kMaxWidth = 30.0f;
// The gentlest slope on which a race still ends: below it the balls of a banked curve come to
// rest on the seams of its floor and stay there, stuck kick or not (measured with the shipped
// courses: 2 degrees left balls resting in their switchbacks, 4 never did).
constexpr float kMinSlope = 4.0f;
constexpr float kMaxSlope = 45.0f;
// Balls on a gentler bench may not reach the blocker before the release, and may never leave.
constexpr float kMinBenchSlope = 5.0f;
// A piece at least a ball long, and a curve that turns enough to be one.
constexpr float kMinLength = 1.0f;
constexpr float kMinTurn = 10.0f;
// A wider curve is a long way round; its floor is built in steps along its length.
constexpr float kMaxRadius = 50.0f;
// Banked steeper, a switchback's floor leans the slow balls into its inner wall, where they
// stay (measured with the shipped courses: 18 degrees held the balls of one, 15 of none).
constexpr float kMaxBank = 15.0f;
constexpr float kMaxBankPerLength = 4.0f;
// The fall along a banked curve must carry on the balls that its bank leans into the inner
// wall (measured with the shipped courses: banks of twice the slope kept racing, at the
// steepest bank and the gentlest slope together they did not).
constexpr float kMaxBankPerSlope = 2.0f;
// A funnel's walls close in no steeper than this against the way the balls roll, so that they
// glance off them rather than stop.
constexpr float kMaxFunnelWallDegrees = 45.0f;

// Checks ---------------------------------------------------------------------------------------

std::string Text(float value) { return engine::FloatText(value); }
// A limit the checks work out, to the hundredth: without the float noise of the sum that made
// it, so that a file giving the limit itself keeps the rule, and errors show it as written.
float Limit(float value) { return std::round(value * 100.0f) / 100.0f; }

void CheckBench(content::Checks& check, const CourseLayout& course, const CourseRules& rules) {
    const CourseBenchLayout& bench = course.bench;
    // Room for the benchmarks' thousand balls; the width check bounds the columns first.
    check.Between("bench.rows", bench.rows, 1, 64);
    check.Between("bench.columns", bench.columns, 1, 32);
    // Balls side by side, a hair apart.
    check.Between("bench.spacing", bench.spacing, kBallDiameter + 0.05f, 5.0f);
    check.Between("bench.slopeDegrees", bench.slopeDegrees, kMinBenchSlope, kMaxSlope);
    // The front row's balls clear of the blocker.
    check.Between("bench.frontGap", bench.frontGap, kBallRadius + 0.1f, 10.0f);
    if (check.Failed()) return;
    const int points = bench.rows * bench.columns;
    if (points < rules.rosterSize)
        check.Fail("bench", std::to_string(bench.rows) + " rows of " +
                                std::to_string(bench.columns) + " make " + std::to_string(points) +
                                " spawn points, fewer than the " +
                                std::to_string(rules.rosterSize) + " roster records");
    const float stagger = bench.rows > 1 ? bench.spacing / 4.0f : 0.0f;
    const float needed = Limit(static_cast<float>(bench.columns - 1) * bench.spacing + stagger +
                               kBallDiameter + 0.1f);
    if (needed > course.width)
        check.Fail("bench.columns", std::to_string(bench.columns) + " columns " +
                                        Text(bench.spacing) + " apart need a width of " +
                                        Text(needed) + ", the course is " + Text(course.width) +
                                        " wide");
}

bool UsesLength(PieceKind kind) { return kind != PieceKind::Curve && kind != PieceKind::Mesh; }

// A path inside the content folder, with no way out of it.
bool IsContentPath(const std::string& file) {
    if (file.empty() || file.front() == '/' || file.find('\\') != std::string::npos) return false;
    size_t start = 0;
    while (start <= file.size()) {
        const size_t end = std::min(file.find('/', start), file.size());
        const std::string_view part(file.data() + start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return file.size() > 4 && file.ends_with(".obj");
}

void CheckObstacles(content::Checks& check, const std::string& at, const PieceLayout& piece,
                    float width, float radius, const char* radiusName) {
    check.Between(at + "rows", piece.rows, 1, 50);
    check.AboveUpTo(at + radiusName, radius, 0.0f, 3.0f);
    if (check.Failed()) return;
    check.Between(at + "spacing", piece.spacing, Limit(2.0f * radius + kObstacleGap), 20.0f);
    const float needed = Limit(2.0f * (radius + kObstacleGap));
    if (width < needed)
        check.Fail(at + "width", "leaves no room for a " + std::string(radiusName) + " of " +
                                     Text(radius) +
                                     " with two balls' way past it on each side; "
                                     "needs " +
                                     Text(needed) + ", is " + Text(width));
    const float rowsLength =
        Limit(static_cast<float>(piece.rows - 1) * piece.spacing + 2.0f * radius);
    if (!check.Failed() && rowsLength > piece.length)
        check.Fail(at + "rows", std::to_string(piece.rows) + " rows " + Text(piece.spacing) +
                                    " apart need a length of " + Text(rowsLength) + ", is " +
                                    Text(piece.length));
}

// What every kind but a mesh keeps to: its width, its length and its slope. False once one is
// broken, since the checks of its kind build on them.
bool CheckCommon(content::Checks& check, const std::string& at, const PieceLayout& piece,
                 PieceKind kind, float widthBefore) {
    if (piece.width != 0.0f) check.Between(at + "width", piece.width, 2.0f, kMaxWidth);
    // A wall end across the way would stop a ball dead; only a funnel narrows the course.
    if (kind != PieceKind::Mesh && piece.width != 0.0f && piece.width < widthBefore)
        check.Fail(at + "width", "must not be below the width " + Text(widthBefore) +
                                     " the course has here (a funnel narrows it), is " +
                                     Text(piece.width));
    if (check.Failed()) return false;
    if (UsesLength(kind)) check.Between(at + "length", piece.length, kMinLength, kMaxLength);
    if (kind != PieceKind::Mesh)
        check.Between(at + "slopeDegrees", piece.slopeDegrees, kMinSlope, kMaxSlope);
    return !check.Failed();
}

void CheckCurve(content::Checks& check, const std::string& at, const PieceLayout& piece,
                const PieceWidths& widths) {
    const float turn = piece.turnDegrees;
    if (!(std::abs(turn) >= kMinTurn && std::abs(turn) <= 360.0f))
        check.Fail(at + "turnDegrees", "must be between " + Text(kMinTurn) +
                                           " and 360, left, or -" + Text(kMinTurn) +
                                           " and -360, right, is " + Text(turn));
    check.AboveUpTo(at + "radius", piece.radius, 0.0f, kMaxRadius);
    if (check.Failed()) return;
    const float inner = Limit(widths.entry / 2.0f + kBallRadius);
    if (piece.radius < inner)
        check.Fail(at + "radius", "must be at least " + Text(inner) +
                                      " (half the width and a ball's radius), is " +
                                      Text(piece.radius));
    // The floor tilts from level at the ends to the full bank in the middle: on a short curve a
    // steep bank twists it into a ridge that holds the balls.
    const float arc = piece.radius * glm::radians(std::abs(turn));
    const float mostBank = Limit(std::min(
        {kMaxBank, kMaxBankPerLength * arc / 2.0f, kMaxBankPerSlope * piece.slopeDegrees}));
    if (!(piece.bankDegrees >= 0.0f && piece.bankDegrees <= mostBank))
        check.Fail(at + "bankDegrees",
                   "must be between 0 and " + Text(mostBank) + " (at most " + Text(kMaxBank) +
                       ", twice the slope, and " + Text(kMaxBankPerLength) +
                       " for each unit from an end of the curve to its middle), is " +
                       Text(piece.bankDegrees));
}

void CheckFunnel(content::Checks& check, const std::string& at, const PieceLayout& piece,
                 const PieceWidths& widths) {
    if (!(piece.endWidth >= 2.0f && piece.endWidth < widths.entry)) {
        check.Fail(at + "endWidth", "must be at least 2 and below the width " + Text(widths.entry) +
                                        ", is " + Text(piece.endWidth));
        return;
    }
    const float shortest = Limit((widths.entry - piece.endWidth) / 2.0f /
                                 std::tan(glm::radians(kMaxFunnelWallDegrees)));
    if (piece.length < shortest)
        check.Fail(at + "length", "must be at least " + Text(shortest) + " to narrow from " +
                                      Text(widths.entry) + " to " + Text(piece.endWidth) +
                                      " with walls at " + Text(kMaxFunnelWallDegrees) +
                                      " degrees at most, is " + Text(piece.length));
}

void CheckLavaPit(content::Checks& check, const std::string& at, const PieceLayout& piece,
                  const PieceWidths& widths) {
    if (piece.side != "left" && piece.side != "right" && piece.side != "middle") {
        check.Fail(at + "side", "must be one of left, right, middle; is \"" + piece.side + "\"");
        return;
    }
    // A pit always leaves a ball's way past it.
    const float room =
        piece.side == "middle" ? widths.entry - 2.0f * kBallPassage : widths.entry - kBallPassage;
    check.AboveUpTo(at + "pitWidth", piece.pitWidth, 0.0f, Limit(room));
    if (!(piece.pitLength > 0.0f && piece.pitLength < piece.length))
        check.Fail(at + "pitLength", "must be above 0 and below the length " + Text(piece.length) +
                                         ", is " + Text(piece.pitLength));
}

void CheckMesh(content::Checks& check, const std::string& at, const PieceLayout& piece) {
    if (!IsContentPath(piece.file))
        check.Fail(at + "file",
                   "must name an .obj file inside the content folder, such as pieces/bowl.obj; "
                   "is \"" +
                       piece.file + "\"");
    check.Between(at + "turnDegrees", piece.turnDegrees, -360.0f, 360.0f);
}

void CheckPiece(content::Checks& check, const std::string& at, const PieceLayout& piece,
                float widthBefore) {
    const std::optional<PieceKind> kind = PieceKindNamed(piece.kind);
    if (!kind) {
        std::string names;
        for (const auto& [name, value] : kKindNames)
            names += (names.empty() ? "" : ", ") + std::string(name);
        check.Fail(at + "kind", "must be one of " + names + "; is \"" + piece.kind + "\"");
        return;
    }
    if (!CheckCommon(check, at, piece, *kind, widthBefore)) return;
    const PieceWidths widths = WidthsOf(piece, widthBefore);
    switch (*kind) {
        case PieceKind::Ramp:
            break;
        case PieceKind::Curve:
            CheckCurve(check, at, piece, widths);
            break;
        case PieceKind::Funnel:
            CheckFunnel(check, at, piece, widths);
            break;
        case PieceKind::Pegs:
            CheckObstacles(check, at, piece, widths.entry, piece.pegRadius, "pegRadius");
            break;
        case PieceKind::Bumpers:
            CheckObstacles(check, at, piece, widths.entry, piece.bumperRadius, "bumperRadius");
            check.Between(at + "bumperRestitution", piece.bumperRestitution, 0.0f, 10.0f);
            break;
        case PieceKind::Drop:
            check.AboveUpTo(at + "height", piece.height, 0.0f, 20.0f);
            check.Between(at + "landing", piece.landing, 1.0f, kMaxLength);
            break;
        case PieceKind::LavaPit:
            CheckLavaPit(check, at, piece, widths);
            break;
        case PieceKind::Mesh:
            CheckMesh(check, at, piece);
            break;
    }
}

void CheckSegments(content::Checks& check, const CourseLayout& course, const CourseRules& rules) {
    const std::vector<SegmentLayout>& segments = course.segments;
    const std::set<int> wanted(rules.trackIndexes.begin(), rules.trackIndexes.end());
    for (size_t i = 0; i < segments.size() && !check.Failed(); ++i) {
        const std::string at = "segments[" + std::to_string(i) + "]";
        const int index = segments[i].trackIndex;
        for (size_t j = 0; j < i; ++j)
            if (segments[j].trackIndex == index)
                check.Fail(at + ".trackIndex", "track " + std::to_string(index) +
                                                   " already has its segment, segments[" +
                                                   std::to_string(j) + "]");
        if (!check.Failed() && !wanted.count(index))
            check.Fail(at + ".trackIndex", "the unlock data has no track " + std::to_string(index));
        if (!check.Failed() && i < rules.trackIndexes.size() && index != rules.trackIndexes[i])
            check.Fail(at + ".trackIndex", "must be " + std::to_string(rules.trackIndexes[i]) +
                                               ", the track unlocked at place " +
                                               std::to_string(i) + ", is " + std::to_string(index));
    }
    if (!check.Failed() && segments.size() < rules.trackIndexes.size())
        check.Fail("segments",
                   "no segment for track " + std::to_string(rules.trackIndexes[segments.size()]));

    float width = course.width;
    for (size_t i = 0; i < segments.size() && !check.Failed(); ++i) {
        const std::string at = "segments[" + std::to_string(i) + "]";
        if (segments[i].pieces.empty()) check.Fail(at + ".pieces", "must hold at least one piece");
        for (size_t p = 0; p < segments[i].pieces.size() && !check.Failed(); ++p) {
            const PieceLayout& piece = segments[i].pieces[p];
            CheckPiece(check, at + ".pieces[" + std::to_string(p) + "].", piece, width);
            if (!check.Failed()) width = WidthsOf(piece, width).exit;
        }
    }
}

}  // namespace

std::optional<PieceKind> PieceKindNamed(std::string_view name) {
    for (const auto& [kindName, kind] : kKindNames)
        if (kindName == name) return kind;
    return std::nullopt;
}

PieceWidths WidthsOf(const PieceLayout& piece, float widthBefore) {
    if (PieceKindNamed(piece.kind) == PieceKind::Mesh) {
        return {widthBefore, piece.width > 0.0f ? piece.width : widthBefore};
    }
    const float entry = piece.width > 0.0f ? piece.width : widthBefore;
    if (PieceKindNamed(piece.kind) == PieceKind::Funnel) return {entry, piece.endWidth};
    return {entry, entry};
}

storage::Result<CourseLayout> ReadCourseLayout(std::string_view text, const std::string& fileName) {
    CourseLayout course;
    if (storage::Result<void> read = content::ReadContent(text, fileName, course); !read)
        return storage::Error{read.ErrorMessage()};
    return course;
}

storage::Result<void> CheckCourseLayout(const CourseLayout& course, const CourseRules& rules,
                                        const std::string& fileName) {
    content::Checks check(fileName);
    check.Between("width", course.width, 2.0f, kMaxWidth);
    // Rails above a ball's height.
    check.Between("railHeight", course.railHeight, kBallDiameter + 0.1f, 5.0f);
    check.Between("lavaFloor.clearance", course.lavaFloor.clearance, 1.0f, 50.0f);
    check.Between("lavaFloor.margin", course.lavaFloor.margin, 1.0f, 200.0f);
    if (!check.Failed()) CheckBench(check, course, rules);
    if (!check.Failed()) CheckSegments(check, course, rules);
    return check.Outcome();
}
