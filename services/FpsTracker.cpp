/*
 * Frame durations are summed until they reach one second; the next frame then publishes the count
 * and clears both totals.
 */
#include "services/FpsTracker.h"

#include <string>

#include "platform/core/GameTime.h"
#include "platform/core/SceneObject.h"

void FpsTracker::OnFrame() {
    if (_currentTime < 1.0f) {
        ++_currentCount;
        _currentTime += Time().DeltaTime();
        return;
    }
    // The frame that shows the count belongs to no window.
    if (trackerText) {
        trackerText->SetText(std::to_string(_currentCount));
    } else if (!_reportedNoLabel) {
        // Logged once per tracker, since the window reset below leaves the flag set.
        Write("[ui] FpsTracker on " + GetObject().Name() + " has no label");
        _reportedNoLabel = true;
    }
    _currentCount = 0;
    _currentTime = 0.0f;
}
