#include "race/FreeSpawnPoints.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <tuple>

namespace {

// A point's place in the order that puts equal positions (equal as glm compares them: 0 and -0
// alike) next to each other and, among equal ones, by bench index. A position with a NaN equals
// nothing, itself included: these go last, each a group of its own.
struct GroupKey {
    bool nan;
    float x, y, z;
    size_t index;

    explicit GroupKey(const glm::vec3& p, size_t benchIndex)
        : nan(std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z)),
          // Adding zero turns -0 into 0; a NaN point's coordinates are never compared.
          x(nan ? 0.0f : p.x + 0.0f),
          y(nan ? 0.0f : p.y + 0.0f),
          z(nan ? 0.0f : p.z + 0.0f),
          index(benchIndex) {}

    friend bool operator<(const GroupKey& a, const GroupKey& b) {
        return std::tie(a.nan, a.x, a.y, a.z, a.index) < std::tie(b.nan, b.x, b.y, b.z, b.index);
    }
    [[nodiscard]] bool SamePositionAs(const GroupKey& o) const {
        return !nan && !o.nan && x == o.x && y == o.y && z == o.z;
    }
};

// The lowest set bit: the span of a Fenwick tree node.
size_t Span(size_t node) { return node & (~node + 1); }

}  // namespace

FreeSpawnPoints::FreeSpawnPoints(std::vector<glm::vec3> positions)
    : positions_(std::move(positions)),
      freeTree_(std::bit_ceil(positions_.size()) + 1, 0),
      free_(positions_.size()),
      members_(positions_.size()),
      groupStart_(positions_.size()),
      firstFree_(positions_.size()) {
    // Sized to a power of two, the points past the bench's end never free, so that the descent
    // in AtRank needs no bounds check.
    const size_t count = positions_.size();
    const size_t nodes = freeTree_.size() - 1;
    for (size_t node = 1; node <= nodes; ++node) {
        if (node <= count) freeTree_[node] += 1;
        if (const size_t up = node + Span(node); up <= nodes) freeTree_[up] += freeTree_[node];
    }

    std::vector<GroupKey> keys;
    keys.reserve(count);
    for (size_t index = 0; index < count; ++index) keys.emplace_back(positions_[index], index);
    std::sort(keys.begin(), keys.end());
    size_t start = 0;
    for (size_t n = 0; n < count; ++n) {
        if (n == 0 || !keys[n].SamePositionAs(keys[n - 1])) {
            start = n;
            firstFree_[start] = start;
        }
        members_[n] = keys[n].index;
        groupStart_[keys[n].index] = start;
    }
}

size_t FreeSpawnPoints::AtRank(size_t rank) const {
    // Descends the tree: `node` ends as the number of bench points before the one at `rank`.
    // Written without branches on the counts, which no predictor guesses.
    size_t node = 0;
    for (size_t step = freeTree_.size() - 1; step > 0; step /= 2) {
        const size_t below = static_cast<size_t>(freeTree_[node + step]);
        const bool passes = below <= rank;
        node += passes ? step : 0;
        rank -= passes ? below : 0;
    }
    return node;
}

void FreeSpawnPoints::MarkTaken(size_t index) {
    for (size_t node = index + 1; node < freeTree_.size(); node += Span(node)) freeTree_[node] -= 1;
    --free_;
}

glm::vec3 FreeSpawnPoints::Take(size_t rank) {
    const size_t drawn = AtRank(rank);
    MarkTaken(members_[firstFree_[groupStart_[drawn]]++]);
    return positions_[drawn];
}
