#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/Behaviour.h"

namespace engine {

// One of the engine's walks over behaviours (the physics step's or the frame's), in the order
// the behaviours were made. Most of a scene rests at any moment (pooled balls, closed panels,
// the rows of other tracks), so a behaviour that cannot run leaves the walk and takes its old
// place again when it runs once more: each walk visits the same behaviours, in the same order,
// as a walk over all of them would, without reading the resting ones every time.
class BehaviourPass {
public:
    // `inPass` is the behaviour's own note of being in this pass; `withoutWork` says that it
    // has no call of this pass, so it leaves for good.
    using Flag = bool Behaviour::*;
    BehaviourPass(Flag inPass, Flag withoutWork) : inPass_(inPass), withoutWork_(withoutWork) {}

    // A behaviour just made: the newest of all, at the end.
    void Append(Behaviour& b) {
        b.*inPass_ = true;
        behaviours_.push_back(&b);
    }
    // A behaviour that runs again takes its old place. In the middle of a walk, the walk goes
    // on as though it had never left: reached later if its place is ahead, not if behind.
    void Rejoin(Behaviour& b);

    // Calls `call` for each running behaviour that was in the pass when the walk began; one
    // that joins behind the walk is not called, and one made during the walk waits for the next.
    template <class Call>
    void Walk(Call&& call) {
        walking_ = true;
        bool anyLeaving = false;
        for (at_ = 0, end_ = behaviours_.size(); at_ < end_; ++at_) {
            Behaviour& b = *behaviours_[at_];
            if (b.IsRunning()) call(b);
            anyLeaving = anyLeaving || Leaves(b);
        }
        walking_ = false;
        if (anyLeaving) RemoveLeaving();
    }

    // Drops what the engine has destroyed.
    void RemoveDead();
    void Clear() { behaviours_.clear(); }

private:
    [[nodiscard]] bool Leaves(const Behaviour& b) const;
    void RemoveLeaving();

    Flag inPass_;
    Flag withoutWork_;
    std::vector<Behaviour*> behaviours_;
    // The walk under way: where it is, and where it stops.
    bool walking_ = false;
    size_t at_ = 0;
    size_t end_ = 0;
};

}  // namespace engine
