/*
 * Runs a burst as a countdown that Play refills, frames run down and disabling zeroes.
 */
#include "platform/render/ParticleEffect.h"

#include "platform/core/GameTime.h"
#include "platform/render/RenderRegistry.h"

namespace engine {

void ParticleEffect::Play() {
    if (!IsActiveAndEnabled()) return;
    remaining_ = duration_;
    ++playCount_;
}

void ParticleEffect::OnEnable() { RenderRegistry::Of(GetEngine()).Add(*this); }

void ParticleEffect::OnDisable() {
    remaining_ = 0.0f;
    RenderRegistry::Of(GetEngine()).Remove(*this);
}

void ParticleEffect::OnFrame() {
    // May end below zero: 0.01 left less a 0.02 frame is -0.01, which counts as finished.
    if (remaining_ > 0.0f) remaining_ -= Time().DeltaTime();
}

}  // namespace engine
