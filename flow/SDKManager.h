#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

// Level hooks for an outside analytics service. The object survives scene loads; a later one
// survives as well and takes over the accessor. No service is wired in, so the hooks do nothing.
class SDKManager : public engine::Behaviour {
public:
    static inline engine::Ref<SDKManager> Instance;

    void LevelStarted(int levelTextValue) {}
    void LevelCompleted(int levelTextValue) {}
    void LevelFailed(int levelTextValue) {}

protected:
    void OnCreate() override;
};
