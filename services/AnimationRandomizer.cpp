/*
 * Restarts the animator's current state at a random time whenever the object is enabled, using the
 * animator that OnCreate asks for.
 */
#include "services/AnimationRandomizer.h"

#include <string>

#include "platform/anim/Animator.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Wiring.h"

void AnimationRandomizer::OnCreate() {
    engine::Wiring(*this).Needs(GetObject().GetComponent<anim::Animator>() != nullptr,
                                "anim::Animator on its object");
}

void AnimationRandomizer::OnEnable() {
    auto* animator = GetObject().GetComponent<anim::Animator>();
    const std::string state = animator->CurrentStateName();
    // The state stays the same and only its time changes: 0.25 starts it a quarter of the way
    // through.
    animator->Play(state, anim::Animator::kAnyLayer, Rand().Range(0.0f, 1.0f));
}
