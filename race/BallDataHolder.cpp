#include "race/BallDataHolder.h"

#include <algorithm>

#include "platform/core/Numbers.h"

namespace {

constexpr int kFreshInstallBallCount = 2;

}  // namespace

SharedBallDataList BallDataHolder::GetBallSomeBallData() const {
    auto copies = std::make_shared<BallDataList>();
    const size_t count = std::min(static_cast<size_t>(GetBallCount()), ballDataCollection.size());
    for (size_t i = 0; i < count; ++i) copies->push_back(ballDataCollection[i].GetBallData());
    return copies;
}

bool BallDataHolder::CanIncreaseBallCount() const {
    return static_cast<size_t>(GetBallCount()) < ballDataCollection.size();
}

void BallDataHolder::IncreaseBallCount() {
    // A damaged count at the top of the range stays there instead of wrapping to a negative one.
    _storage.preferences.SetInt(kBallCountKey, engine::SaturatingAdd(GetBallCount(), 1));
}

int BallDataHolder::GetBallCount() const {
    // A damaged count below 1 still races one ball rather than none.
    return std::max(1, _storage.preferences.GetInt(kBallCountKey, kFreshInstallBallCount));
}
