/*
 * Tints the label or picture fully, then lets a tween bring the strength from 1 back to 0. Each
 * step blends from the saved rest colour, so repeated flashes don't drift towards red.
 */
#include "services/WarningFlash.h"

#include <glm/common.hpp>

#include "platform/core/Engine.h"

void WarningFlash::Flash() {
    if (!text && !image) return;
    tween::TweenSystem& tweens = tween::Tweens(GetEngine());
    // The colour to come back to is the one shown before any flash began.
    if (Flashing()) {
        tweens.Kill(_fade);
    } else {
        _restColor = Color();
    }
    // Sets `_strength` to 1 before the tween, whose getter reads it.
    Tint(1.0f);
    _fade = tweens.Start(tween::FloatTo([this] { return _strength; },
                                        [this](float strength) { Tint(strength); }, 0.0f, kSeconds)
                             .SetEase(tween::Ease::InOutSine)
                             .SetTarget(GetObject()));
}

bool WarningFlash::Flashing() const {
    const auto* tweens = GetEngine().FindService<tween::TweenSystem>();
    return tweens && tweens->IsRunning(_fade);
}

glm::vec4 WarningFlash::Color() const {
    if (text) return text->Color();
    return image ? image->Color() : glm::vec4(1.0f);
}

void WarningFlash::Tint(float strength) {
    _strength = strength;
    // At strength 0.5 a white rest colour gives green 0.625; at 0 the rest colour is back.
    const glm::vec4 color = glm::mix(_restColor, kFlashColor, strength);
    if (text) text->SetColor(color);
    if (image) image->SetColor(color);
}
