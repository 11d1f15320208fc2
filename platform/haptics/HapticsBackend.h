#pragma once

namespace haptics {

// Where haptic presets go: a controller's rumble motors, or a recorder.
class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    // A preset from 0 to 8, or kNoHaptic.
    virtual void Play(int preset) = 0;
};

}  // namespace haptics
