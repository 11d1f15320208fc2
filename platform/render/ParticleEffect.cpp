#include "platform/render/ParticleEffect.h"

#include "platform/core/GameTime.h"

namespace engine {

void ParticleEffect::Play() {
    if (!IsActiveAndEnabled()) return;
    remaining_ = duration_;
    ++playCount_;
}

void ParticleEffect::OnFrame() {
    if (remaining_ > 0.0f) remaining_ -= Time().DeltaTime();
}

}  // namespace engine
