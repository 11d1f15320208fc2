#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/storage/Fields.h"
#include "platform/storage/Result.h"
#include "race/BallSize.h"

// The course of a level as its content file describes it: the start bench, then one segment
// per track of the unlock data, in course order, each a chain of pieces. Every piece starts where
// the one before it ended, heading the way it ended and as wide as it ended, a hair lower so a
// ball always steps down onto the next floor and never strikes its edge.
//
// A piece's own frame has its origin on the middle of its entry edge, on the running surface,
// with +z the way the course runs, +y up and +x to the left of a ball rolling down it. Lengths
// are in world units (a ball is 1 across); angles in degrees; a slope is how steeply the
// piece falls along its length.

// Room a ball needs to roll past a lava pit: its diameter and a little play.
inline constexpr float kBallPassage = kBallDiameter + 0.2f;
// Room between an obstacle (peg or bumper) and its neighbours or the walls: two balls abreast,
// so that two balls arriving together cannot wedge themselves into the gap.
inline constexpr float kObstacleGap = 2.0f * kBallDiameter + 0.1f;

// The kinds of piece a segment is made of, by their names in the files.
enum class PieceKind {
    Ramp,     // a straight ramp with rails
    Curve,    // turns by turnDegrees (positive to the left) around a centre line of `radius`
    Funnel,   // narrows from its width to endWidth
    Pegs,     // a ramp with rows of thin pegs that shuffle the order
    Bumpers,  // a ramp with rows of thick bouncy bumpers
    Drop,     // a ramp that ends in a step of `height` down onto a landing
    LavaPit,  // a ramp with a hole on one side over lava
    Mesh,     // a triangle mesh read from an OBJ file beside the content
};

[[nodiscard]] std::optional<PieceKind> PieceKindNamed(std::string_view name);

struct PieceLayout {
    std::string kind = "ramp";
    // Every kind but curve and mesh: the length along the slope.
    float length = 10.0f;
    float slopeDegrees = 5.0f;
    // 0 keeps the width the course has where the piece starts. A mesh piece's width is the
    // width it ends with.
    float width = 0.0f;
    // Curve and mesh: the change of heading from entry to exit, positive to the left.
    float turnDegrees = 0.0f;
    // Curve: the radius of the centre line.
    float radius = 6.0f;
    // Curve: how far the floor tilts into the turn, its outer edge raised.
    float bankDegrees = 0.0f;
    // Funnel.
    float endWidth = 3.0f;
    // Pegs and bumpers: rows along the piece, obstacles `spacing` apart in a row and between
    // rows, every other row half a spacing over.
    int rows = 3;
    float spacing = 2.0f;
    float pegRadius = 0.25f;
    float bumperRadius = 0.7f;
    // Multiplies a ball's restitution of 0.1: 8 sends a ball back at about two thirds of
    // its speed.
    float bumperRestitution = 8.0f;
    // Drop: the step down, and the landing floor after it, whose walls rise above the step.
    float height = 2.0f;
    float landing = 4.0f;
    // Lava pit: a hole `pitWidth` across and `pitLength` long, in the middle of the piece's
    // length, along the "left" or "right" rail or in the "middle".
    std::string side = "left";
    float pitWidth = 1.5f;
    float pitLength = 3.0f;
    // Mesh: the OBJ file, relative to the content folder ("pieces/bowl.obj").
    std::string file{};
    // A gate across the middle of the piece that reports the balls' progress to the standings.
    // Mesh pieces carry their gates in their file instead.
    bool checkPoint = true;

    static auto Fields() {
        using P = PieceLayout;
        return std::tuple{storage::Field{"kind", &P::kind},
                          storage::Field{"length", &P::length},
                          storage::Field{"slopeDegrees", &P::slopeDegrees},
                          storage::Field{"width", &P::width},
                          storage::Field{"turnDegrees", &P::turnDegrees},
                          storage::Field{"radius", &P::radius},
                          storage::Field{"bankDegrees", &P::bankDegrees},
                          storage::Field{"endWidth", &P::endWidth},
                          storage::Field{"rows", &P::rows},
                          storage::Field{"spacing", &P::spacing},
                          storage::Field{"pegRadius", &P::pegRadius},
                          storage::Field{"bumperRadius", &P::bumperRadius},
                          storage::Field{"bumperRestitution", &P::bumperRestitution},
                          storage::Field{"height", &P::height},
                          storage::Field{"landing", &P::landing},
                          storage::Field{"side", &P::side},
                          storage::Field{"pitWidth", &P::pitWidth},
                          storage::Field{"pitLength", &P::pitLength},
                          storage::Field{"file", &P::file},
                          storage::Field{"checkPoint", &P::checkPoint}};
    }
};

// One track of the course. The last piece of every segment but a mesh piece is followed by a
// short run-out that carries the segment's finish line and its end wall; both show only while
// the segment is the last of the race, and otherwise the balls roll on into the next segment.
struct SegmentLayout {
    int trackIndex = 0;
    std::vector<PieceLayout> pieces{};

    static auto Fields() {
        return std::tuple{storage::Field{"trackIndex", &SegmentLayout::trackIndex},
                          storage::Field{"pieces", &SegmentLayout::pieces}};
    }
};

// The start bench behind the first segment: a floor as wide as the course that falls onto the
// blocker at its slope, with `rows` rows of `columns` spawn points, `spacing` apart, every other
// row a quarter spacing over. The front row stands `frontGap` behind the blocker, so the balls
// roll a while before they come to rest against it.
struct CourseBenchLayout {
    int rows = 3;
    int columns = 3;
    float spacing = 1.5f;
    float slopeDegrees = 15.0f;
    float frontGap = 1.5f;

    static auto Fields() {
        using B = CourseBenchLayout;
        return std::tuple{storage::Field{"rows", &B::rows}, storage::Field{"columns", &B::columns},
                          storage::Field{"spacing", &B::spacing},
                          storage::Field{"slopeDegrees", &B::slopeDegrees},
                          storage::Field{"frontGap", &B::frontGap}};
    }
};

// The lava under the whole course, which takes any ball that leaves it: its top lies
// `clearance` below the course's lowest point and it reaches `margin` beyond the course on
// every side.
struct LavaFloorLayout {
    float clearance = 4.0f;
    float margin = 15.0f;

    static auto Fields() {
        return std::tuple{storage::Field{"clearance", &LavaFloorLayout::clearance},
                          storage::Field{"margin", &LavaFloorLayout::margin}};
    }
};

struct CourseLayout {
    // The width of the bench and of the first piece.
    float width = 6.0f;
    float railHeight = 1.5f;
    CourseBenchLayout bench;
    std::vector<SegmentLayout> segments{};
    LavaFloorLayout lavaFloor;

    static auto Fields() {
        return std::tuple{storage::Field{"width", &CourseLayout::width},
                          storage::Field{"railHeight", &CourseLayout::railHeight},
                          storage::Field{"bench", &CourseLayout::bench},
                          storage::Field{"segments", &CourseLayout::segments},
                          storage::Field{"lavaFloor", &CourseLayout::lavaFloor}};
    }
};

// What the rest of the game needs of a course.
struct CourseRules {
    // Every roster record needs a spawn point of its own.
    int rosterSize = 0;
    // The track indexes of the unlock data, in unlock order: the segments must carry exactly
    // these, in this order, so that the unlocked tracks always form one chain from the bench.
    std::vector<int> trackIndexes;
};

// Reads a course file's text, `fileName` being how errors name the file. A member of the wrong
// type, or a member the format does not know (a misspelt name would silently keep its
// default), is an error; absent members keep their defaults.
[[nodiscard]] storage::Result<CourseLayout> ReadCourseLayout(std::string_view text,
                                                             const std::string& fileName);

// The first rule of the format or of the game that the course breaks, as one line naming the
// file, the member and the fault: "Level1.json: segments[2].pieces[3].radius: must be above
// 0 and at most 50, is -2". Every number keeps to a range within which a race on the course
// ends. Files that mesh pieces name are checked by LoadObjPieces, and the course as a whole,
// once its pieces are placed, by CheckCourseKeepsClear.
[[nodiscard]] storage::Result<void> CheckCourseLayout(const CourseLayout& course,
                                                      const CourseRules& rules,
                                                      const std::string& fileName);

// The width the course has where each piece of a segment starts and where it ends, as the
// chain carries it on.
struct PieceWidths {
    float entry = 0.0f;
    float exit = 0.0f;
};
[[nodiscard]] PieceWidths WidthsOf(const PieceLayout& piece, float widthBefore);
