/*
 * Tests a planned course against itself by trying ball centres over its floors. The pieces' meshes
 * become world-space triangles, and a hash grid files each under the cells where a ball could
 * touch it. Points are then spread over the upward triangles, lifted, and looked up in the grid
 * for triangles of pieces further along the chain. The grid only narrows the search; an exact
 * distance to the triangle decides. It stores indices into the triangle list, so that list must be
 * complete and keep its order from then on.
 */
#include "contentreader/CourseClearance.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <unordered_map>

#include "platform/core/Numbers.h"
#include "race/BallSize.h"
#include "scenes/CourseGeometry.h"

namespace {

// A ball's radius and a little play: a ball centre this close to another piece touches it.
constexpr float kClearance = kBallRadius + 0.1f;
// Where ball centres are tried, straight above the floor: resting on it, and a bounce of a
// ball's diameter above. (Along the floor's normal a bounce off the steep inner edge of a tight
// helix would land beside the course.)
constexpr std::array<float, 2> kLifts = {kBallRadius, kBallRadius + kBallDiameter};
// Ball centres are tried this far apart over each floor.
constexpr float kSpacing = 1.0f;
// Edge of a grid cell. It affects speed and memory but not the outcome, because Add widens each
// triangle's box by the clearance whatever the cell size.
constexpr float kCell = 2.0f;

// A triangle in world space; piece is its index in the plan, which the neighbour test relies on.
struct Triangle {
    glm::vec3 a, b, c;
    size_t piece;
};

// Negative cells wrap under the mask, -1 becoming 0x1fffff. Cells 2^21 apart would share a key,
// which only adds candidates for the exact distance test to turn down.
int64_t CellOf(int x, int y, int z) {
    // 21 bits each: a checked course lies well within a million cells of the bench.
    const auto bits = [](int v) { return static_cast<int64_t>(v & 0x1fffff); };
    return bits(x) << 42 | bits(y) << 21 | bits(z);
}

// Rounds down rather than towards zero: -0.5 falls in cell -1 and 0.5 in cell 0.
int Floor(float v) { return static_cast<int>(std::floor(v / kCell)); }

class Grid {
public:
    // Files the triangle under each cell its box touches once widened by kClearance. That is why
    // At can look in the ball's own cell alone and still find every triangle within reach.
    void Add(const Triangle& t, uint32_t id) {
        const glm::vec3 low = glm::min(t.a, glm::min(t.b, t.c)) - glm::vec3(kClearance);
        const glm::vec3 high = glm::max(t.a, glm::max(t.b, t.c)) + glm::vec3(kClearance);
        for (int x = Floor(low.x); x <= Floor(high.x); ++x)
            for (int y = Floor(low.y); y <= Floor(high.y); ++y)
                for (int z = Floor(low.z); z <= Floor(high.z); ++z)
                    cells_[CellOf(x, y, z)].push_back(id);
    }
    [[nodiscard]] const std::vector<uint32_t>* At(const glm::vec3& p) const {
        const auto found = cells_.find(CellOf(Floor(p.x), Floor(p.y), Floor(p.z)));
        return found == cells_.end() ? nullptr : &found->second;
    }

private:
    std::unordered_map<int64_t, std::vector<uint32_t>> cells_;
};

std::string Text(const glm::vec3& p) {
    return "(" + engine::FloatText(std::round(p.x * 10.0f) / 10.0f) + ", " +
           engine::FloatText(std::round(p.y * 10.0f) / 10.0f) + ", " +
           engine::FloatText(std::round(p.z * 10.0f) / 10.0f) + ")";
}

}  // namespace

storage::Result<void> CheckCourseKeepsClear(const std::vector<PlannedPiece>& plan,
                                            const std::string& fileName) {
    std::vector<Triangle> triangles;
    for (size_t k = 0; k < plan.size(); ++k) {
        const engine::Mesh& mesh = *plan[k].shape.surface;
        const glm::mat4 world = plan[k].World();
        const auto at = [&](size_t i) {
            return glm::vec3(world * glm::vec4(mesh.positions[mesh.indices[i]], 1.0f));
        };
        // Corners are taken in threes; an incomplete triple at the end is dropped.
        for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
            triangles.push_back({at(i), at(i + 1), at(i + 2), k});
    }
    Grid grid;
    for (uint32_t id = 0; id < triangles.size(); ++id) grid.Add(triangles[id], id);

    for (const Triangle& floor : triangles) {
        const glm::vec3 cross = glm::cross(floor.b - floor.a, floor.c - floor.a);
        const float area = glm::length(cross);
        // The cross product's length is twice the area, and testing it first keeps a flat sliver
        // from dividing by zero. The quotient is the upward part of the unit normal: 0.5 is a
        // slope of 60 degrees, and steeper triangles are skipped. The mesh's winding decides which
        // side counts as up.
        if (area <= 0.0f || cross.y / area < 0.5f) continue;  // walls and undersides
        const float longest =
            std::max({glm::distance(floor.a, floor.b), glm::distance(floor.b, floor.c),
                      glm::distance(floor.c, floor.a)});
        // A longest edge of 2.5 gives 3 steps, so neighbouring points along an edge are at most
        // 0.83 apart.
        const int steps = std::max(1, static_cast<int>(std::ceil(longest / kSpacing)));
        for (int u = 0; u <= steps; ++u) {
            // Stopping at u + v == steps stays inside the triangle, with its edges and corners
            // included; 3 steps try 10 points.
            for (int v = 0; u + v <= steps; ++v) {
                const float fu = static_cast<float>(u) / steps, fv = static_cast<float>(v) / steps;
                const glm::vec3 point =
                    floor.a + (floor.b - floor.a) * fu + (floor.c - floor.a) * fv;
                for (float lift : kLifts) {
                    const glm::vec3 ball = point + glm::vec3(0.0f, lift, 0.0f);
                    const std::vector<uint32_t>* near = grid.At(ball);
                    if (!near) continue;
                    for (uint32_t id : *near) {
                        const Triangle& other = triangles[id];
                        // Skips the floor's own piece and its neighbours: for piece 5, pieces 4 to
                        // 6. The 1 is added on the left because the indices are unsigned, and
                        // floor.piece - 1 would wrap round for piece 0.
                        if (other.piece + 1 >= floor.piece && other.piece <= floor.piece + 1)
                            continue;
                        if (glm::distance(ball, NearestOnTriangle(ball, other.a, other.b,
                                                                  other.c)) >= kClearance)
                            continue;
                        // Floors are tried in plan order, so the piece named first is the earliest
                        // one with a fault.
                        return storage::Error{fileName + ": " + plan[floor.piece].Name() +
                                              ": runs into " + plan[other.piece].Name() +
                                              ": a ball on it at " + Text(ball) +
                                              " would touch it"};
                    }
                }
            }
        }
    }
    return {};
}
