#pragma once

#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

// Shows in its label how many frames made up the last window of just over a second.
class FpsTracker : public engine::Behaviour {
public:
    engine::Ref<ui::Text> trackerText;

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    int32_t _currentCount = 0;
    float _currentTime = 0.0f;
};
