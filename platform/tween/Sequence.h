#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/tween/Tween.h"

namespace tween {

// Tweens that run one after another: each step starts when the one before it ends, reading its
// from-value then. The sequence belongs to the targets of its steps: losing the target of the
// step about to run ends the whole sequence, without its completion call.
class Sequence {
public:
    Sequence& Then(Tween step) {
        steps_.push_back(std::move(step));
        return *this;
    }
    // Names the sequence for TweenSystem::Complete; the ids of its steps are not used.
    Sequence& SetId(std::string id) {
        id_ = std::move(id);
        return *this;
    }
    // Called after the last step's own completion call.
    Sequence& OnComplete(std::function<void()> call) {
        onComplete_ = std::move(call);
        return *this;
    }

    [[nodiscard]] const std::vector<Tween>& Steps() const { return steps_; }
    [[nodiscard]] const std::string& Id() const { return id_; }

private:
    friend class TweenSystem;

    std::vector<Tween> steps_;
    std::string id_;
    std::function<void()> onComplete_;
};

}  // namespace tween
