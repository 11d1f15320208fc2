#pragma once

#include <cstdint>
#include <glm/vec3.hpp>

#include "platform/camera/Pose.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace camera {

class CameraNoise;

// A camera placement rule: it stands at an offset from its follow target and looks at its
// look-at target, with the shake of an optional CameraNoise on the same scene object on top.
// Without an assigned target it takes that part of its pose from its own transform; once an
// assigned target is destroyed it keeps the pose it last had.
class VirtualCamera : public engine::Behaviour {
public:
    // Behind and above the follow target, in world axes: a rolling ball's own rotation says
    // nothing about where the camera should be.
    glm::vec3 followOffset{0.0f, 3.0f, -6.0f};
    float fieldOfView = 60.0f;

    [[nodiscard]] const engine::Ref<engine::SceneObject>& Follow() const { return follow_; }
    [[nodiscard]] const engine::Ref<engine::SceneObject>& LookAt() const { return lookAt_; }
    void SetFollow(engine::Ref<engine::SceneObject> target);
    void SetLookAt(engine::Ref<engine::SceneObject> target);

    [[nodiscard]] CameraNoise* Noise() const;

    // Places the camera for this frame; further calls in the same frame change nothing, so two
    // readers never shake it twice.
    void UpdatePose();
    [[nodiscard]] const Pose& CurrentPose() const { return pose_; }

private:
    engine::Ref<engine::SceneObject> follow_;
    engine::Ref<engine::SceneObject> lookAt_;
    bool followAssigned_ = false;
    bool lookAtAssigned_ = false;
    bool placed_ = false;
    int64_t placedInFrame_ = -1;
    Pose base_;
    Pose pose_;
};

}  // namespace camera
