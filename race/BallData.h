#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/render/Material.h"
#include "platform/render/Picture.h"

class Ball;

// One ball's record. The roster holds the authored records; every race and every rebuild of
// the bet board works on fresh copies, shared by pointer between the race and the standings.
struct BallData {
    int ballIndex = 0;
    engine::MaterialRef ballMaterial{};
    std::string ballName{};
    engine::Ref<Ball> ball{};
    bool isFinished = false;
    engine::PictureRef ballPreview{};
    bool outOfGame = false;

    // A fresh copy of this record, without its spawned ball.
    [[nodiscard]] std::shared_ptr<BallData> GetBallData() const;
};

using BallDataList = std::vector<std::shared_ptr<BallData>>;
// The race's list: one list object shared by the race manager and the live standings.
using SharedBallDataList = std::shared_ptr<BallDataList>;
