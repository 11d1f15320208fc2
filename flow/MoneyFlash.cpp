/*
 * Tints a label fully with the flash colour, then eases it back to its rest colour over kSeconds;
 * a flash during another restarts the fade.
 */
#include "flow/MoneyFlash.h"

#include <glm/common.hpp>

#include "platform/core/Engine.h"

void MoneyFlash::Flash() {
    if (!label) return;
    tween::TweenSystem& tweens = tween::Tweens(GetEngine());
    // The colour to come back to is the one the label had before any flash began.
    if (Flashing()) {
        tweens.Kill(_fade);
    } else {
        _restColor = label->Color();
    }
    Tint(1.0f);
    _fade = tweens.Start(tween::FloatTo([this] { return _strength; },
                                        [this](float strength) { Tint(strength); }, 0.0f, kSeconds)
                             .SetEase(tween::Ease::InOutSine)
                             .SetTarget(GetObject()));
}

bool MoneyFlash::Flashing() const {
    const auto* tweens = GetEngine().FindService<tween::TweenSystem>();
    return tweens && tweens->IsRunning(_fade);
}

void MoneyFlash::Tint(float strength) {
    _strength = strength;
    // Strength 1 gives kFlashColor and 0 gives _restColor; at 0.25 the label is a quarter of the
    // way from rest to flash.
    if (label) label->SetColor(glm::mix(_restColor, kFlashColor, strength));
}
