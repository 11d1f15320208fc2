#include "economy/IncrementalData.h"

#include <bit>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/Numbers.h"

namespace {

// `times` growth steps from `amount`, in float, in the order the game has always used:
// divide by 100, multiply by the percentage, add. A step that leaves the amount unchanged
// will leave it unchanged forever, so a huge saved level costs no more than a small one.
float Grow(float amount, float percent, int32_t times) {
    for (int32_t i = 0; i < times; ++i) {
        const float next = amount + (amount / 100.0f) * percent;
        if (std::bit_cast<uint32_t>(next) == std::bit_cast<uint32_t>(amount)) break;
        amount = next;
    }
    return amount;
}

}  // namespace

void IncrementalData::Increment() {
    if (OnIncrement) OnIncrement();
    const int32_t steps = currentLevel;
    currentLevel = engine::SaturatingAdd(currentLevel, 1);
    currentValue = Grow(initialRevenue, initialProductivity, steps);
    const float cost = Grow(initialCost, constIncreaseAmount, steps);
    // nearbyint in the default rounding mode rounds halves to even: 12.5 is 12, 13.5 is 14.
    currentCost = engine::SaturateToInt32(std::nearbyint(static_cast<double>(cost)));
}

void IncrementalData::CheckIncrementable(int32_t totalMoney, int32_t availableAmount) {
    incrementable = totalMoney >= currentCost;
    noSpaceLeft = availableAmount == 0;
}

void IncrementalData::LoadValues(const IncrementalData& incrementalData) {
    currentLevel = incrementalData.currentLevel;
    initialCost = incrementalData.initialCost;
    constIncreaseAmount = incrementalData.constIncreaseAmount;
    currentCost = incrementalData.currentCost;
    initialRevenue = incrementalData.initialRevenue;
    initialProductivity = incrementalData.initialProductivity;
    currentValue = incrementalData.currentValue;
}

storage::Document IncrementalData::ButtonReference(const IncrementalData& record) {
    // Engine objects carry no instance number; 0 is what an empty reference writes.
    return storage::Document{{"instanceID", 0}};
}
