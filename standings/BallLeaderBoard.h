#pragma once

#include <memory>
#include <vector>

#include "race/BallData.h"
#include "services/SceneSingleton.h"

// Live ranking of the balls during a race.
class BallLeaderBoard : public SceneSingleton<BallLeaderBoard> {
public:
    void Reset();
    void GenerateAllLeaderBoardData(SharedBallDataList ballDataContainer);
    void ChangeCheckPointValue(int ballIndex, float value);
    void BallReachedFinish(int index);
    void BallHitLava(int ballIndex);
    void SetFollowIndex(int index);
};
