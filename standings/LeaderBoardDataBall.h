#pragma once

#include <memory>

#include "race/BallData.h"

// One ball's standings record for one race.
struct LeaderBoardDataBall {
    explicit LeaderBoardDataBall(std::shared_ptr<BallData> ball) : ballData(std::move(ball)) {}

    // Overwritten by every progress report (never a maximum); -1000 once the ball is in lava.
    float checkPointValue = 0.0f;
    bool finished = false;
    // The race list's record of this ball.
    std::shared_ptr<BallData> ballData;
};
