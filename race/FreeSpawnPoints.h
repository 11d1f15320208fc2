#pragma once

#include <cstddef>
#include <glm/vec3.hpp>
#include <vector>

// The bench's spawn points that no ball of this race has taken yet, in the bench's order.
//
// A ball takes the free point at a drawn rank, and the point that leaves the free list is the
// first free one standing at that same position. The two differ only where points coincide, and
// that is the order in which a seeded race has always placed its balls, so it is kept exactly.
// Each take costs a logarithm of the number of points, not a walk of the list.
class FreeSpawnPoints {
public:
    explicit FreeSpawnPoints(std::vector<glm::vec3> positions);

    [[nodiscard]] size_t Count() const { return free_; }
    [[nodiscard]] bool Empty() const { return free_ == 0; }
    // The position of the free point at `rank` (0 to Count() - 1), which is taken.
    glm::vec3 Take(size_t rank);

private:
    // Bench index of the free point at `rank`.
    [[nodiscard]] size_t AtRank(size_t rank) const;
    void MarkTaken(size_t index);

    std::vector<glm::vec3> positions_;
    // A Fenwick tree over the bench indexes: 1 for a free point, 0 for a taken one.
    std::vector<int> freeTree_;
    size_t free_ = 0;
    // Points at equal positions form a group. `members_` lists the groups one after another,
    // each by bench index; `groupStart_` gives, for each bench index, where its group starts
    // in that list. The free points of a group are always the tail of its run, from
    // `firstFree_[start]` on, since a take always takes the first free one.
    std::vector<size_t> members_;
    std::vector<size_t> groupStart_;
    std::vector<size_t> firstFree_;
};
