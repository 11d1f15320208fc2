/*
 * Counts frames until their times add up to a second or more, then shows the count and starts
 * over.
 */
#include "services/FpsTracker.h"

#include <string>

#include "platform/core/GameTime.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Wiring.h"

void FpsTracker::OnCreate() { engine::Wiring(*this).Needs(trackerText, "trackerText"); }

void FpsTracker::OnFrame() {
    // With frames of 0.3 s, the fourth reaches 1.2 and the fifth shows 4.
    if (_currentTime < 1.0f) {
        ++_currentCount;
        _currentTime += Time().DeltaTime();
        return;
    }
    // The frame that shows the count belongs to no window.
    trackerText->SetText(std::to_string(_currentCount));
    _currentCount = 0;
    _currentTime = 0.0f;
}
