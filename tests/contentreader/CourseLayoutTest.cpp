/*
 * Tests how a race course is read from JSON, held to its layout rules and checked for running into
 * itself. The rule tests take a course that passes, spoil it and compare the whole message, so
 * wording, member path and printed numbers are all under test. Later tests plan a course whose
 * layout passes but whose pieces collide, hand JSON text to the reader, and load shipped levels,
 * where reading and rule checking happen in one call. Many expected numbers rest on default piece
 * and bench values.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "contentreader/CourseClearance.h"
#include "contentreader/CourseContent.h"
#include "contentreader/CourseLayout.h"
#include "scenes/CoursePlan.h"
#include "support/ShippedContent.h"

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

constexpr const char* kFile = "levels/Test.json";
// The roster size sets how many spawn points the bench must offer, here 8; the track list sets
// which segments must exist and in what order.
const CourseRules kRules{kRosterSize, kShippedTracks};

// A course that keeps every rule: five segments of one ramp each, and one of every other kind
// on the first segment.
CourseLayout GoodCourse() {
    CourseLayout course;
    for (int index : kShippedTracks) course.segments.push_back({index, {PieceLayout{}}});
    // Taken after the loop, because adding a segment can move the vector's storage and leave this
    // reference dangling.
    std::vector<PieceLayout>& first = course.segments[0].pieces;
    // Piece 1, as the default ramp keeps place 0. A half turn of radius 5 is about 15.7 long,
    // enough for a bank of 10 degrees.
    first.push_back({.kind = "curve", .turnDegrees = 180.0f, .radius = 5.0f, .bankDegrees = 10.0f});
    // A piece may be wider than the one before it, here 8 after 6, but only a funnel may bring the
    // width down again. 2.6 is the closest spacing accepted.
    first.push_back({.kind = "pegs", .width = 8.0f, .spacing = 2.6f});
    // With no width of its own, the funnel starts at the 8 the pegs leave and hands on a course 6
    // wide.
    first.push_back({.kind = "funnel", .endWidth = 6.0f});
    // Designated initialisers must follow the order in which the members are declared, so an added
    // one goes in its declared place.
    first.push_back(
        {.kind = "bumpers", .width = 9.0f, .rows = 2, .spacing = 3.4f, .bumperRadius = 0.6f});
    first.push_back({.kind = "funnel", .endWidth = 6.0f});
    first.push_back({.kind = "drop"});
    first.push_back({.kind = "lavaPit", .side = "middle", .pitWidth = 2.0f});
    return course;
}

TEST(CourseLayout, TheGoodCourseKeepsEveryRule) {
    const storage::Result<void> checked = CheckCourseLayout(GoodCourse(), kRules, kFile);
    EXPECT_TRUE(checked) << checked.ErrorMessage();
}

// One way to spoil the good course: `what` becomes the test's name, `breakIt` edits the course in
// place, and `line` is the full message expected.
struct BrokenRule {
    const char* what;
    std::function<void(CourseLayout&)> breakIt;
    const char* line;
};

class CourseRule : public ::testing::TestWithParam<BrokenRule> {};

// Runs once per case on a course built anew, so no edit reaches the next case. An edit that breaks
// two rules would be compared with whichever one is reported.
TEST_P(CourseRule, IsReportedInOneLineNamingFileMemberAndFault) {
    CourseLayout course = GoodCourse();
    GetParam().breakIt(course);
    const storage::Result<void> checked = CheckCourseLayout(course, kRules, kFile);
    ASSERT_FALSE(checked);
    EXPECT_EQ(checked.ErrorMessage(), GetParam().line);
    // Guards the expected text as well: a line break written into `line` would pass the comparison
    // above but fail here.
    EXPECT_EQ(checked.ErrorMessage().find('\n'), std::string::npos);
}

// Returns a reference, so edits reach the course itself. The indexes are not checked; both must
// exist in the good course.
PieceLayout& Piece(CourseLayout& course, size_t segment, size_t piece) {
    return course.segments[segment].pieces[piece];
}

// Piece numbers count within the good course. In segment 0 they are 0 ramp, 1 curve, 2 pegs, 3 and
// 5 funnels, 4 bumpers, 6 drop and 7 pit; the other segments have only piece 0. Inserting a piece
// shifts the cases behind it. Limits also depend on the width along the way: 6 at first, 8 from
// the pegs, 6 after the funnel, 9 at the bumpers and 6 after the second funnel.
INSTANTIATE_TEST_SUITE_P(
    Rules, CourseRule,
    ::testing::Values(
        BrokenRule{"fewer spawn points than roster records",
                   [](CourseLayout& c) { c.bench.rows = 2; },
                   "levels/Test.json: bench: 2 rows of 3 make 6 spawn points, fewer than the 8 "
                   "roster records"},
        BrokenRule{"bench wider than the course", [](CourseLayout& c) { c.bench.spacing = 2.5f; },
                   "levels/Test.json: bench.columns: 3 columns 2.5 apart need a width of 6.73, "
                   "the course is 6 wide"},
        BrokenRule{"bench slope", [](CourseLayout& c) { c.bench.slopeDegrees = 0.0f; },
                   "levels/Test.json: bench.slopeDegrees: must be between 5 and 45, is 0"},
        BrokenRule{"bench too gentle to roll off",
                   [](CourseLayout& c) { c.bench.slopeDegrees = 4.0f; },
                   "levels/Test.json: bench.slopeDegrees: must be between 5 and 45, is 4"},
        BrokenRule{"track without its segment", [](CourseLayout& c) { c.segments.pop_back(); },
                   "levels/Test.json: segments: no segment for track 5"},
        BrokenRule{"two segments for one track",
                   [](CourseLayout& c) { c.segments[2].trackIndex = 2; },
                   "levels/Test.json: segments[2].trackIndex: track 2 already has its segment, "
                   "segments[1]"},
        BrokenRule{"a segment the unlock data lacks",
                   [](CourseLayout& c) {
                       // Goes behind the five good segments, so it stands at index 5 and those
                       // before it still match their tracks.
                       c.segments.push_back({7, {PieceLayout{}}});
                   },
                   "levels/Test.json: segments[5].trackIndex: the unlock data has no track 7"},
        BrokenRule{"segments out of unlock order",
                   [](CourseLayout& c) { std::swap(c.segments[1], c.segments[2]); },
                   "levels/Test.json: segments[1].trackIndex: must be 2, the track unlocked at "
                   "place 1, is 3"},
        BrokenRule{"a segment without pieces",
                   [](CourseLayout& c) { c.segments[3].pieces.clear(); },
                   "levels/Test.json: segments[3].pieces: must hold at least one piece"},
        BrokenRule{"unknown kind", [](CourseLayout& c) { Piece(c, 1, 0).kind = "spiral"; },
                   "levels/Test.json: segments[1].pieces[0].kind: must be one of ramp, curve, "
                   "funnel, pegs, bumpers, drop, lavaPit, mesh; is \"spiral\""},
        BrokenRule{"negative length", [](CourseLayout& c) { Piece(c, 0, 0).length = -2.0f; },
                   "levels/Test.json: segments[0].pieces[0].length: must be between 1 and 200, "
                   "is -2"},
        BrokenRule{"a piece shorter than a ball",
                   [](CourseLayout& c) { Piece(c, 1, 0).length = 0.5f; },
                   "levels/Test.json: segments[1].pieces[0].length: must be between 1 and 200, "
                   "is 0.5"},
        BrokenRule{"negative radius", [](CourseLayout& c) { Piece(c, 0, 1).radius = -2.0f; },
                   "levels/Test.json: segments[0].pieces[1].radius: must be above 0 and at most "
                   "50, is -2"},
        BrokenRule{"a radius that takes the curve out of sight",
                   [](CourseLayout& c) { Piece(c, 0, 1).radius = 1e9f; },
                   "levels/Test.json: segments[0].pieces[1].radius: must be above 0 and at most "
                   "50, is 1000000000"},
        BrokenRule{"radius inside the width", [](CourseLayout& c) { Piece(c, 0, 1).radius = 2.0f; },
                   "levels/Test.json: segments[0].pieces[1].radius: must be at least 3.5 (half "
                   "the width and a ball's radius), is 2"},
        BrokenRule{"curve that does not turn",
                   [](CourseLayout& c) { Piece(c, 0, 1).turnDegrees = 0.0f; },
                   "levels/Test.json: segments[0].pieces[1].turnDegrees: must be between 10 and "
                   "360, left, or -10 and -360, right, is 0"},
        BrokenRule{"a short curve banked into a ridge",
                   [](CourseLayout& c) {
                       // A permitted turn, but at radius 5 the curve is only 5 × π × 18 / 180 =
                       // 1.57 long. Its middle lies 0.785 from either end, and 4 degrees for each
                       // unit gives the limit of 3.14.
                       Piece(c, 0, 1).turnDegrees = 18.0f;
                       Piece(c, 0, 1).bankDegrees = 10.0f;
                   },
                   "levels/Test.json: segments[0].pieces[1].bankDegrees: must be between 0 and "
                   "3.14 (at most 15, twice the slope, and 4 for each unit from an end of the "
                   "curve to its middle), is 10"},
        BrokenRule{"a switchback banked steeply",
                   [](CourseLayout& c) {
                       // Twice this slope is 20, and half the curve's length, about 7.85, would
                       // allow 31.4, so the fixed 15 is the lowest of the three limits.
                       Piece(c, 0, 1).slopeDegrees = 10.0f;
                       Piece(c, 0, 1).bankDegrees = 20.0f;
                   },
                   "levels/Test.json: segments[0].pieces[1].bankDegrees: must be between 0 and "
                   "15 (at most 15, twice the slope, and 4 for each unit from an end of the "
                   "curve to its middle), is 20"},
        BrokenRule{"a banked curve too gentle to carry the balls on",
                   [](CourseLayout& c) {
                       // The gentlest slope accepted, so the slope itself passes. Twice it is 8,
                       // which is below both the fixed 15 and what the curve's length allows.
                       Piece(c, 0, 1).slopeDegrees = 4.0f;
                       Piece(c, 0, 1).bankDegrees = 10.0f;
                   },
                   "levels/Test.json: segments[0].pieces[1].bankDegrees: must be between 0 and "
                   "8 (at most 15, twice the slope, and 4 for each unit from an end of the curve "
                   "to its middle), is 10"},
        BrokenRule{"curve that hardly turns",
                   [](CourseLayout& c) { Piece(c, 0, 1).turnDegrees = -5.0f; },
                   "levels/Test.json: segments[0].pieces[1].turnDegrees: must be between 10 and "
                   "360, left, or -10 and -360, right, is -5"},
        BrokenRule{"steep slope", [](CourseLayout& c) { Piece(c, 2, 0).slopeDegrees = 60.0f; },
                   "levels/Test.json: segments[2].pieces[0].slopeDegrees: must be between 4 and "
                   "45, is 60"},
        BrokenRule{"flat ramp", [](CourseLayout& c) { Piece(c, 2, 0).slopeDegrees = 0.0f; },
                   "levels/Test.json: segments[2].pieces[0].slopeDegrees: must be between 4 and "
                   "45, is 0"},
        BrokenRule{"a curve too gentle to roll round",
                   [](CourseLayout& c) { Piece(c, 0, 1).slopeDegrees = 2.0f; },
                   "levels/Test.json: segments[0].pieces[1].slopeDegrees: must be between 4 and "
                   "45, is 2"},
        BrokenRule{"abrupt narrowing", [](CourseLayout& c) { Piece(c, 0, 3).width = 7.0f; },
                   "levels/Test.json: segments[0].pieces[3].width: must not be below the width 8 "
                   "the course has here (a funnel narrows it), is 7"},
        BrokenRule{"funnel that widens", [](CourseLayout& c) { Piece(c, 0, 3).endWidth = 9.0f; },
                   "levels/Test.json: segments[0].pieces[3].endWidth: must be at least 2 and "
                   "below the width 8, is 9"},
        BrokenRule{"a funnel that narrows at once",
                   [](CourseLayout& c) {
                       // The narrowest end allowed, so the end width passes and the length is left
                       // as the fault.
                       Piece(c, 0, 3).endWidth = 2.0f;
                       // Going from 8 to 2 takes 3 from each side, and a wall at 45 degrees moves
                       // in 1 for each 1 of length, so 3 is the least. A length of 2 is within the
                       // general range of 1 to 200 and fails only this rule.
                       Piece(c, 0, 3).length = 2.0f;
                   },
                   "levels/Test.json: segments[0].pieces[3].length: must be at least 3 to narrow "
                   "from 8 to 2 with walls at 45 degrees at most, is 2"},
        BrokenRule{"pegs too close for two balls",
                   [](CourseLayout& c) { Piece(c, 0, 2).spacing = 2.0f; },
                   "levels/Test.json: segments[0].pieces[2].spacing: must be between 2.6 and 20, "
                   "is 2"},
        BrokenRule{"more rows than the piece holds",
                   [](CourseLayout& c) { Piece(c, 0, 2).rows = 5; },
                   "levels/Test.json: segments[0].pieces[2].rows: 5 rows 2.6 apart need a length "
                   "of 10.9, is 10"},
        BrokenRule{"bumpers on too narrow a piece",
                   [](CourseLayout& c) {
                       // A width of 0 stands for the width the course already has, so the message
                       // gives the funnel's end width, 4, and not 0.
                       Piece(c, 0, 4).width = 0.0f;
                       // The funnel may narrow from 8 to 4; the fault appears one piece later,
                       // where the bumpers need 5.4.
                       Piece(c, 0, 3).endWidth = 4.0f;
                   },
                   "levels/Test.json: segments[0].pieces[4].width: leaves no room for a "
                   "bumperRadius of 0.6 with two balls' way past it on each side; needs 5.4, is 4"},
        BrokenRule{"drop of no height", [](CourseLayout& c) { Piece(c, 0, 6).height = 0.0f; },
                   "levels/Test.json: segments[0].pieces[6].height: must be above 0 and at most "
                   "20, is 0"},
        BrokenRule{"pit on no side", [](CourseLayout& c) { Piece(c, 0, 7).side = "top"; },
                   "levels/Test.json: segments[0].pieces[7].side: must be one of left, right, "
                   "middle; is \"top\""},
        BrokenRule{"pit that leaves no way past",
                   [](CourseLayout& c) { Piece(c, 0, 7).pitWidth = 4.0f; },
                   "levels/Test.json: segments[0].pieces[7].pitWidth: must be above 0 and at "
                   "most 3.6, is 4"},
        BrokenRule{"pit longer than its piece",
                   [](CourseLayout& c) { Piece(c, 0, 7).pitLength = 10.0f; },
                   "levels/Test.json: segments[0].pieces[7].pitLength: must be above 0 and below "
                   "the length 10, is 10"},
        BrokenRule{"mesh file outside the content",
                   [](CourseLayout& c) { Piece(c, 4, 0) = {.kind = "mesh", .file = "../x.obj"}; },
                   "levels/Test.json: segments[4].pieces[0].file: must name an .obj file inside "
                   "the content folder, such as pieces/bowl.obj; is \"../x.obj\""},
        BrokenRule{"mesh file by an absolute path",
                   [](CourseLayout& c) { Piece(c, 4, 0) = {.kind = "mesh", .file = "/x.obj"}; },
                   "levels/Test.json: segments[4].pieces[0].file: must name an .obj file inside "
                   "the content folder, such as pieces/bowl.obj; is \"/x.obj\""},
        BrokenRule{
            "mesh file of another kind",
            [](CourseLayout& c) { Piece(c, 4, 0) = {.kind = "mesh", .file = "pieces/a.png"}; },
            "levels/Test.json: segments[4].pieces[0].file: must name an .obj file inside "
            "the content folder, such as pieces/bowl.obj; is \"pieces/a.png\""},
        BrokenRule{"rails lower than a ball", [](CourseLayout& c) { c.railHeight = 0.5f; },
                   "levels/Test.json: railHeight: must be between 1.1 and 5, is 0.5"}),
    [](const ::testing::TestParamInfo<BrokenRule>& info) {
        // gtest wants unique names of letters, digits and underscores, so "flat ramp" becomes
        // "flatramp". Descriptions that differ only in spaces or punctuation would collide.
        std::string name;
        // std::isalnum is defined for unsigned char values and EOF, so a char that may be negative
        // is cast first.
        for (const char* c = info.param.what; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
        return name;
    });

// Two tight switchbacks that turn the same way bring the course back under the first of them,
// too close below it for a ball to pass: a ceiling over the way.
TEST(CourseLayout, ACourseThatRunsIntoItselfIsNamedAtThePieceThatDoes) {
    CourseLayout course = GoodCourse();
    const PieceLayout shortRamp{.length = 1.0f, .slopeDegrees = 4.0f};
    // 3.5 is the tightest radius for a width of 6: half the width plus a ball's radius of 0.5.
    const PieceLayout switchback{
        .kind = "curve", .slopeDegrees = 4.0f, .turnDegrees = 180.0f, .radius = 3.5f};
    // Two half turns the same way lead back to the first line and heading, so piece 4 runs on
    // beneath piece 1. The way between their starts is about 11 + 1 + 11 = 23 long, and at 4
    // degrees it descends only about 1.6.
    course.segments[0].pieces = {shortRamp, switchback, shortRamp, switchback,
                                 PieceLayout{.slopeDegrees = 4.0f}};
    // The layout rules do not compare where pieces end up in space, so this course passes them and
    // the collision has to be found in its plan.
    ASSERT_TRUE(CheckCourseLayout(course, kRules, kFile));

    const storage::Result<void> checked = CheckCourseKeepsClear(PlanCourse(course, {}), kFile);

    ASSERT_FALSE(checked);
    // Only the start is compared; the ball's position that follows is worked out from the plan.
    EXPECT_THAT(checked.ErrorMessage(),
                StartsWith("levels/Test.json: segments[0].pieces[1]: runs into "
                           "segments[0].pieces[4]: a ball on it at ("));
    EXPECT_EQ(checked.ErrorMessage().find('\n'), std::string::npos);
    // Turned the other way, the second switchback leads the course on beside itself.
    course.segments[0].pieces[3].turnDegrees = -180.0f;
    // Planned again, as the first plan was made with the earlier turn. Left and then right moves
    // the course about 14 sideways instead of back under itself.
    const storage::Result<void> clear = CheckCourseKeepsClear(PlanCourse(course, {}), kFile);
    EXPECT_TRUE(clear) << (clear ? "" : clear.ErrorMessage());
}

// A single segment for track 3 would not satisfy the rules used above. Reading accepts it, because
// ReadCourseLayout checks the format and leaves the rules to CheckCourseLayout.
TEST(CourseLayout, ReadsAFileWithDefaultsForWhatItLeavesOut) {
    const auto course = ReadCourseLayout(
        R"({"segments":[{"trackIndex":3,"pieces":[{"kind":"curve","turnDegrees":-90}]}]})", kFile);
    ASSERT_TRUE(course) << course.ErrorMessage();
    EXPECT_EQ(course->width, 6.0f);
    // The text has no bench at all, so a nested object that is left out gets its defaults too.
    EXPECT_EQ(course->bench.rows, 3);
    ASSERT_EQ(course->segments.size(), 1u);
    EXPECT_EQ(course->segments[0].trackIndex, 3);
    const PieceLayout& piece = course->segments[0].pieces.at(0);
    EXPECT_EQ(piece.turnDegrees, -90.0f);
    EXPECT_EQ(piece.radius, 6.0f);
    EXPECT_TRUE(piece.checkPoint);
}

TEST(CourseLayout, TextThatDoesNotReadIsOneLineNamingFileAndMember) {
    // Covers wrong types, a fraction where an integer is needed, unknown members at two depths and
    // a top level that is no object. Refusing unknown members matters: otherwise "lenght" would
    // silently leave the default length in place.
    const struct {
        const char* text;
        const char* line;
    } cases[] = {
        {R"({"segments":[{"pieces":[{},{"length":"long"}]}]})",
         "levels/Test.json: segments[0].pieces[1].length: expected a number"},
        {R"({"bench":{"rows":2.5}})", "levels/Test.json: bench.rows: expected an integer"},
        {R"({"segments":[{"pieces":[{"lenght":4}]}]})",
         "levels/Test.json: segments[0].pieces[0].lenght: is not a member of this format"},
        {R"({"width":6,"lavaFlor":{}})",
         "levels/Test.json: lavaFlor: is not a member of this format"},
        {R"([1,2])", "levels/Test.json: expected an object"},
    };
    for (const auto& c : cases) {
        const auto course = ReadCourseLayout(c.text, kFile);
        ASSERT_FALSE(course) << c.text;
        EXPECT_EQ(course.ErrorMessage(), c.line);
    }
    // Cut off after the comma. The reason that follows "does not parse: " is not compared, only
    // that it stays on one line.
    const auto broken = ReadCourseLayout(R"({"width": 6,)", kFile);
    ASSERT_FALSE(broken);
    EXPECT_THAT(broken.ErrorMessage(), HasSubstr("levels/Test.json: does not parse: "));
    EXPECT_EQ(broken.ErrorMessage().find('\n'), std::string::npos);
}

// LoadCourse finds the file, reads it and applies the rules in one call, so a missing file and a
// broken rule both come back as its error message.
TEST(CourseContent, ShippedLevelsLoadAndAMissingOneIsNamed) {
    for (const char* file : {"levels/Level1.json", "levels/Level2.json"}) {
        const auto course = LoadCourse(ShippedContent(), file, kRules);
        EXPECT_TRUE(course) << course.ErrorMessage();
    }
    const auto missing = LoadCourse(ShippedContent(), "levels/Level99.json", kRules);
    ASSERT_FALSE(missing);
    EXPECT_THAT(missing.ErrorMessage(), HasSubstr("levels/Level99.json: missing"));
    // The same level passes with the usual roster size. Asking for 12 shows that the caller's
    // rules are the ones applied, as 3 × 3 = 9 spawn points are too few.
    const auto tooManyBalls =
        LoadCourse(ShippedContent(), "levels/Level1.json", {12, kShippedTracks});
    ASSERT_FALSE(tooManyBalls);
    EXPECT_THAT(tooManyBalls.ErrorMessage(),
                HasSubstr("levels/Level1.json: bench: 3 rows of 3 make 9 spawn points, fewer "
                          "than the 12 roster records"));
}

}  // namespace
