#include "scenes/CoursePieces.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/mat3x3.hpp>
#include <string>
#include <utility>

#include "scenes/CourseGeometry.h"
#include "scenes/CourseOrientation.h"

namespace {

// Walls reach under the floor so that no seam opens where two pieces meet.
constexpr float kWallBelow = 0.3f;
// Gates and finish lines stand this high, so that a bouncing ball still passes through them.
constexpr float kGateHalfHeight = 1.25f;
constexpr float kGateHalfThickness = 0.1f;
constexpr float kLavaPitDepth = 1.5f;
constexpr float kRunOutLength = 4.0f;
constexpr float kFinishFromRunOutStart = 1.75f;
// The boxes of floors reach as far under the running surface as the walls do; steps and
// shoulders are this thick, on their side away from the course.
constexpr float kFloorThickness = kWallBelow;
constexpr float kStepThickness = 0.25f;

using course::Downhill;
using course::kUp;
using course::Slope;
using course::Yaw;

// A piece as it is made: what is drawn, and the parts the balls meet.
struct Parts {
    MeshBuilder drawn;
    std::vector<PieceCollider> colliders;

    // A part drawn and met as the same triangles, which `add` adds to a mesh.
    template <typename Add>
    void Triangles(std::string name, Add add) {
        add(drawn);
        MeshBuilder part;
        add(part);
        if (part.Empty()) return;
        engine::MeshRef mesh = part.Build(name);
        colliders.push_back({std::move(name), {}, std::move(mesh)});
    }
    void Box(std::string name, const glm::vec3& centre, const glm::vec3& x, const glm::vec3& z,
             const glm::vec3& halfExtents) {
        // The rotation that turns the axes x, y, z onto `x`, z x `x` and `z`.
        const glm::quat rotation = glm::quat_cast(glm::mat3(x, glm::cross(z, x), z));
        colliders.push_back(
            {std::move(name), {{.position = centre, .rotation = rotation}, halfExtents}, nullptr});
    }
};

// The box under the floor of a straight stretch from one section to another of the same
// width, over the stretch from `fromAcross` to `toAcross`, its top face the running surface.
void FloorBox(Parts& parts, const TrackSection& from, const TrackSection& to, float fromAcross,
              float toAcross) {
    const glm::vec3 along = to.centre - from.centre;
    glm::vec3 up = glm::normalize(glm::cross(along, from.left));
    if (up.y < 0.0f) up = -up;
    const glm::vec3 middle =
        (from.Edge(fromAcross) + from.Edge(toAcross) + to.Edge(fromAcross) + to.Edge(toAcross)) /
        4.0f;
    parts.Box("Floor", middle - up * (kFloorThickness / 2.0f), from.left, glm::normalize(along),
              glm::vec3((toAcross - fromAcross) * from.halfWidth / 2.0f, kFloorThickness / 2.0f,
                        glm::length(along) / 2.0f));
}

// The floor of a straight stretch between two sections, over the stretch from `fromAcross` to
// `toAcross`: a box under it where it is a rectangle, else its triangles (a funnel's).
void FlatFloor(Parts& parts, const std::vector<TrackSection>& sections, float fromAcross = -1.0f,
               float toAcross = 1.0f) {
    const TrackSection& from = sections.front();
    const TrackSection& to = sections.back();
    if (sections.size() != 2 || from.halfWidth != to.halfWidth || from.left != to.left) {
        parts.Triangles("Floor",
                        [&](MeshBuilder& mesh) { AddFloor(mesh, sections, fromAcross, toAcross); });
        return;
    }
    AddFloor(parts.drawn, sections, fromAcross, toAcross);
    FloorBox(parts, from, to, fromAcross, toAcross);
}

// A wall across the floor at a section (see AddCrossWall), and the box behind it.
void CrossWall(Parts& parts, std::string name, const TrackSection& section, float below,
               const glm::vec3& facing, float fromAcross = -1.0f, float toAcross = 1.0f) {
    AddCrossWall(parts.drawn, section, below, facing, fromAcross, toAcross);
    const glm::vec3 right = section.Edge(fromAcross), left = section.Edge(toAcross);
    glm::vec3 forward = facing;
    forward.y = 0.0f;
    forward = glm::normalize(forward);
    parts.Box(std::move(name),
              (right + left) / 2.0f + kUp * ((section.wallHeight - below) / 2.0f) -
                  forward * (kStepThickness / 2.0f),
              glm::normalize(left - right), forward,
              glm::vec3(glm::length(left - right) / 2.0f, (section.wallHeight + below) / 2.0f,
                        kStepThickness / 2.0f));
}

// Sections of a straight stretch from `from` to `to` along the slope.
std::vector<TrackSection> StraightSections(float slopeDegrees, float from, float to,
                                           float fromWidth, float toWidth, float railHeight) {
    // A unit vector, so `from` and `to` count along the slope and not along z: 10 units at 5
    // degrees end at z 9.96 and y -0.87.
    const glm::vec3 down = Downhill(slopeDegrees);
    return {
        TrackSection{
            .centre = down * from, .halfWidth = fromWidth / 2.0f, .wallHeight = railHeight},
        TrackSection{.centre = down * to, .halfWidth = toWidth / 2.0f, .wallHeight = railHeight}};
}

// The walls along both edges, each a part of its own.
void Walls(Parts& parts, const std::vector<TrackSection>& sections, float below = kWallBelow) {
    for (int side : {1, -1})
        parts.Triangles(side > 0 ? "Left Wall" : "Right Wall",
                        [&](MeshBuilder& mesh) { AddWall(mesh, sections, side, below); });
}

// A gate across a straight piece at `along` on its slope.
PieceBox GateAt(float slopeDegrees, float along, float width) {
    // The half height is added along the slope's own up direction, so the gate's lower edge rests
    // on the running surface and the gate stands square to the roll.
    return {{.position = Downhill(slopeDegrees) * along +
                         Slope(slopeDegrees) * glm::vec3(0.0f, kGateHalfHeight, 0.0f),
             .rotation = Slope(slopeDegrees)},
            glm::vec3(width / 2.0f, kGateHalfHeight, kGateHalfThickness)};
}

// Where a piece starts wider than the course before it, walls close its entry beside the
// narrower way in, so that a ball thrown back (a bumper does that) cannot roll off behind.
void Shoulders(Parts& parts, float slopeDegrees, float width, float widthBefore, float railHeight) {
    const TrackSection entry{.halfWidth = width / 2.0f, .wallHeight = railHeight};
    const float inner = widthBefore / width;
    const glm::vec3 forward = Downhill(slopeDegrees);
    CrossWall(parts, "Left Shoulder", entry, kWallBelow, forward, inner, 1.0f);
    CrossWall(parts, "Right Shoulder", entry, kWallBelow, forward, -1.0f, -inner);
}

void Straight(PieceShape& shape, Parts& parts, float length, float slopeDegrees, float width,
              float endWidth, float railHeight) {
    const std::vector<TrackSection> sections =
        StraightSections(slopeDegrees, 0.0f, length, width, endWidth, railHeight);
    FlatFloor(parts, sections);
    Walls(parts, sections);
    shape.gate = GateAt(slopeDegrees, length / 2.0f, (width + endWidth) / 2.0f);
    shape.exit = sections.back().centre;
}

void Curve(PieceShape& shape, Parts& parts, const PieceLayout& piece, float width,
           float railHeight) {
    const float turn = glm::radians(piece.turnDegrees);
    const float side = turn > 0.0f ? 1.0f : -1.0f;
    const float sweep = std::abs(turn);
    const float radius = piece.radius;
    const float halfWidth = width / 2.0f;
    const float fall = std::tan(glm::radians(piece.slopeDegrees));
    const float fullBank = glm::radians(piece.bankDegrees);
    // Short enough steps that the outer edge runs smooth under a ball.
    const int steps = std::max({2, static_cast<int>(std::ceil(sweep / glm::radians(7.5f))),
                                static_cast<int>(std::ceil((radius + halfWidth) * sweep))});
    auto sectionAt = [&](float angle) {
        const float heading = side * angle;
        // The tilt grows from nothing at the ends, where the floor meets level ones, to its
        // full value in the middle of the turn.
        const float bank = fullBank * std::sin(glm::pi<float>() * angle / sweep);
        const glm::vec3 centre(side * radius * (1.0f - std::cos(angle)), -radius * angle * fall,
                               radius * std::sin(angle));
        const glm::vec3 left(std::cos(heading), 0.0f, -std::sin(heading));
        // The outer edge rises: on a left turn the left (inner) edge goes down.
        const glm::vec3 tilted = left * std::cos(bank) - kUp * (side * std::sin(bank));
        return TrackSection{
            .centre = centre, .left = tilted, .halfWidth = halfWidth, .wallHeight = railHeight};
    };
    std::vector<TrackSection> sections;
    for (int i = 0; i <= steps; ++i)
        sections.push_back(sectionAt(sweep * static_cast<float>(i) / static_cast<float>(steps)));
    parts.Triangles("Curve", [&](MeshBuilder& mesh) {
        AddFloor(mesh, sections);
        AddWall(mesh, sections, 1, kWallBelow);
        AddWall(mesh, sections, -1, kWallBelow);
    });
    const TrackSection middle = sectionAt(sweep / 2.0f);
    shape.gate = {{.position = middle.centre +
                               Slope(piece.slopeDegrees) * glm::vec3(0.0f, kGateHalfHeight, 0.0f),
                   .rotation = Yaw(side * sweep / 2.0f) * Slope(piece.slopeDegrees)},
                  glm::vec3(halfWidth, kGateHalfHeight, kGateHalfThickness)};
    shape.exit = sections.back().centre;
    shape.turn = turn;
}

void Drop(PieceShape& shape, Parts& parts, const PieceLayout& piece, float width,
          float railHeight) {
    const float slope = piece.slopeDegrees;
    const std::vector<TrackSection> upper =
        StraightSections(slope, 0.0f, piece.length, width, width, railHeight);
    std::vector<TrackSection> lower = StraightSections(
        slope, piece.length, piece.length + piece.landing, width, width, railHeight);
    for (TrackSection& section : lower) {
        section.centre.y -= piece.height;
        // The landing's walls reach above the step, so a ball in the air stays in.
        section.wallHeight = railHeight + piece.height;
    }
    FlatFloor(parts, upper);
    FlatFloor(parts, lower);
    Walls(parts, upper);
    Walls(parts, lower);
    TrackSection step = lower.front();
    step.wallHeight = piece.height;
    CrossWall(parts, "Step", step, kWallBelow, Downhill(slope));
    shape.gate = GateAt(slope, piece.length / 2.0f, width);
    shape.exit = lower.back().centre;
}

void LavaPit(PieceShape& shape, Parts& parts, const PieceLayout& piece, float width,
             float railHeight) {
    const float halfWidth = width / 2.0f;
    const float pitFrom = (piece.length - piece.pitLength) / 2.0f;
    const float pitTo = pitFrom + piece.pitLength;
    const float hole = piece.pitWidth / halfWidth;
    const float slope = piece.slopeDegrees;
    // Across: -1 is the right edge, 1 the left one.
    float holeFrom = 1.0f - hole, holeTo = 1.0f;
    if (piece.side == "right") {
        holeFrom = -1.0f;
        holeTo = -1.0f + hole;
    } else if (piece.side == "middle") {
        holeFrom = -hole / 2.0f;
        holeTo = hole / 2.0f;
    }
    const auto stretch = [&](float from, float to) {
        return StraightSections(slope, from, to, width, width, railHeight);
    };
    const std::vector<TrackSection> before = stretch(0.0f, pitFrom),
                                    beside = stretch(pitFrom, pitTo),
                                    after = stretch(pitTo, piece.length),
                                    whole = stretch(0.0f, piece.length);
    AddFloor(parts.drawn, before);
    if (holeFrom > -1.0f) AddFloor(parts.drawn, beside, -1.0f, holeFrom);
    if (holeTo < 1.0f) AddFloor(parts.drawn, beside, holeTo, 1.0f);
    AddFloor(parts.drawn, after);
    // Beside the hole the floor's box runs the piece's whole length, so that a ball passing
    // the hole rolls over one face from end to end; in line with the hole, a box before it and
    // one after it.
    if (holeFrom > -1.0f) FloorBox(parts, whole.front(), whole.back(), -1.0f, holeFrom);
    if (holeTo < 1.0f) FloorBox(parts, whole.front(), whole.back(), holeTo, 1.0f);
    FloorBox(parts, before.front(), before.back(), holeFrom, holeTo);
    FloorBox(parts, after.front(), after.back(), holeFrom, holeTo);
    Walls(parts, whole, kWallBelow + kLavaPitDepth);

    // The lava fills the hole from just under the floor, and a little under its edges.
    const glm::vec3 centre((holeFrom + holeTo) / 2.0f * halfWidth, -0.1f - kLavaPitDepth / 2.0f,
                           (pitFrom + pitTo) / 2.0f);
    shape.lava.push_back({{.position = Slope(slope) * centre, .rotation = Slope(slope)},
                          glm::vec3((holeTo - holeFrom) / 2.0f * halfWidth + 0.3f,
                                    kLavaPitDepth / 2.0f, piece.pitLength / 2.0f + 0.3f)});
    shape.gate = GateAt(slope, piece.length / 2.0f, width);
    shape.exit = whole.back().centre;
}

// Rows of posts along a straight piece, every other row half a spacing over, each keeping two
// balls' room to its neighbours and to the walls.
void Posts(PieceShape& shape, const PieceLayout& piece, float width, float radius,
           float railHeight) {
    // How far from the middle a post's centre may stand. At width 12 with pegs of 0.25 it is 6 -
    // 0.25 - 2.1 = 3.65; if it comes out negative, no posts are placed.
    const float reach = width / 2.0f - radius - kObstacleGap;
    const glm::quat slope = Slope(piece.slopeDegrees);
    for (int row = 0; row < piece.rows; ++row) {
        // The rows are centred on the piece's middle: 3 rows with spacing 3 on a length of 10
        // stand at 2, 5 and 8.
        const float along =
            piece.length / 2.0f +
            (static_cast<float>(row) - static_cast<float>(piece.rows - 1) / 2.0f) * piece.spacing;
        const float offset = row % 2 == 1 ? piece.spacing / 2.0f : 0.0f;
        // A generous bound that the test below trims. With reach 3.65 and spacing 3, even rows
        // keep -3, 0 and 3, while odd rows keep -1.5 and 1.5.
        const int most = static_cast<int>(std::floor((reach + offset) / piece.spacing)) + 1;
        for (int k = -most; k <= most; ++k) {
            const float x = offset + static_cast<float>(k) * piece.spacing;
            if (std::abs(x) > reach) continue;
            shape.posts.push_back(
                {{.position = slope * glm::vec3(x, railHeight / 2.0f, along), .rotation = slope},
                 radius,
                 railHeight / 2.0f});
        }
    }
}

}  // namespace

PieceShape ShapeOf(const PieceLayout& piece, float widthBefore, float railHeight) {
    const PieceWidths widths = WidthsOf(piece, widthBefore);
    PieceShape shape;
    Parts parts;
    switch (PieceKindNamed(piece.kind).value_or(PieceKind::Ramp)) {
        case PieceKind::Curve:
            Curve(shape, parts, piece, widths.entry, railHeight);
            break;
        case PieceKind::Drop:
            Drop(shape, parts, piece, widths.entry, railHeight);
            break;
        case PieceKind::LavaPit:
            LavaPit(shape, parts, piece, widths.entry, railHeight);
            break;
        case PieceKind::Pegs:
            Straight(shape, parts, piece.length, piece.slopeDegrees, widths.entry, widths.exit,
                     railHeight);
            Posts(shape, piece, widths.entry, piece.pegRadius, railHeight);
            break;
        case PieceKind::Bumpers:
            Straight(shape, parts, piece.length, piece.slopeDegrees, widths.entry, widths.exit,
                     railHeight);
            Posts(shape, piece, widths.entry, piece.bumperRadius, railHeight);
            break;
        case PieceKind::Ramp:
        case PieceKind::Funnel:
        case PieceKind::Mesh:
            Straight(shape, parts, piece.length, piece.slopeDegrees, widths.entry, widths.exit,
                     railHeight);
            break;
    }
    if (widths.entry > widthBefore)
        Shoulders(parts, piece.slopeDegrees, widths.entry, widthBefore, railHeight);
    shape.surface = parts.drawn.Build(piece.kind);
    shape.colliders = std::move(parts.colliders);
    return shape;
}

RunOutShape RunOutOf(float slopeDegrees, float width, float railHeight) {
    RunOutShape runOut;
    Parts parts;
    Straight(runOut.piece, parts, kRunOutLength, slopeDegrees, width, width, railHeight);
    runOut.piece.surface = parts.drawn.Build("run-out");
    runOut.piece.colliders = std::move(parts.colliders);
    const glm::quat slope = Slope(slopeDegrees);
    runOut.finish = {{.position = slope * glm::vec3(0.0f, kGateHalfHeight, kFinishFromRunOutStart),
                      .rotation = slope},
                     glm::vec3(width / 2.0f, kGateHalfHeight, 0.25f)};
    runOut.end = {{.position = slope * glm::vec3(0.0f, (railHeight - kWallBelow) / 2.0f,
                                                 kRunOutLength + 0.25f),
                   .rotation = slope},
                  glm::vec3(width / 2.0f + 0.25f, (railHeight + kWallBelow) / 2.0f, 0.25f)};
    return runOut;
}
