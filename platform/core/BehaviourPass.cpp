#include "platform/core/BehaviourPass.h"

#include <algorithm>

namespace engine {

bool BehaviourPass::Leaves(const Behaviour& b) const {
    // Created and told it is disabled (or queued for destruction): nothing brings it back to
    // running without telling it it is enabled again, which is where it rejoins.
    const bool resting = b.created_ && !b.enableNotified_;
    return b.*withoutWork_ || resting;
}

void BehaviourPass::RemoveLeaving() {
    std::erase_if(behaviours_, [this](Behaviour* b) {
        if (!Leaves(*b)) return false;
        b->*inPass_ = false;
        return true;
    });
}

void BehaviourPass::Rejoin(Behaviour& b) {
    if (b.*inPass_ || b.*withoutWork_) return;
    b.*inPass_ = true;
    const auto place = std::lower_bound(
        behaviours_.begin(), behaviours_.end(), b.buildOrder_,
        [](const Behaviour* other, uint64_t order) { return other->buildOrder_ < order; });
    const size_t index = static_cast<size_t>(place - behaviours_.begin());
    behaviours_.insert(place, &b);
    if (!walking_) return;
    // Older than everything made during the walk, so within the part the walk covers.
    if (index <= end_) ++end_;
    // Behind the walk: the one being called moved up one place with everything after it.
    if (index <= at_) ++at_;
}

void BehaviourPass::RemoveDead() {
    std::erase_if(behaviours_, [](const Behaviour* b) { return !b->IsAlive(); });
}

}  // namespace engine
