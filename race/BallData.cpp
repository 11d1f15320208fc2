/*
 * Makes a separate record from this one, field by field; the `ball` link is not carried over.
 */
#include "race/BallData.h"

std::shared_ptr<BallData> BallData::GetBallData() const {
    auto copy = std::make_shared<BallData>();
    copy->ballIndex = ballIndex;
    copy->ballMaterial = ballMaterial;
    copy->ballName = ballName;
    copy->ballPreview = ballPreview;
    copy->outOfGame = outOfGame;
    copy->isFinished = isFinished;
    return copy;
}
