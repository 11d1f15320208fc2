#pragma once

#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "race/BallData.h"

// The bet board of a level: one bet row per ball of the coming race.
class BetManager : public engine::Behaviour {
public:
    static inline engine::Ref<BetManager> Instance;

    void Init(BallDataList ballDataContainer);
    bool FirstBallReached(int ballIndex);
    float GetWinAmount(int ballIndex) const;
};
