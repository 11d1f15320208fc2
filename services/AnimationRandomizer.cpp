/*
 * Replays the animator's current state from a random point whenever the object is enabled; without
 * an animator it writes a line and changes nothing.
 */
#include "services/AnimationRandomizer.h"

#include <string>

#include "platform/anim/Animator.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"

void AnimationRandomizer::OnEnable() {
    auto* animator = GetObject().GetComponent<anim::Animator>();
    if (!animator) {
        Write("[anim] AnimationRandomizer on " + GetObject().Name() + " has no animator");
        return;
    }
    const std::string state = animator->CurrentStateName();
    animator->Play(state, anim::Animator::kAnyLayer, Rand().Range(0.0f, 1.0f));
}
