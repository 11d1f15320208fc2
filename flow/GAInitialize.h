#pragma once

#include "platform/core/Behaviour.h"

// The place where an analytics service would be started; none is wired in yet.
class GAInitialize : public engine::Behaviour {
protected:
    void OnStart() override {}
};
