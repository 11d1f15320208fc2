#pragma once

#include "platform/core/Behaviour.h"

// Starts its object's animation at a random point of the cycle each time it is enabled, so that
// several objects with the same animation do not move in step.
class AnimationRandomizer : public engine::Behaviour {
protected:
    void OnCreate() override;
    void OnEnable() override;
};
