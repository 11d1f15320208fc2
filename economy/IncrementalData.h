#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <tuple>

#include "platform/core/Ref.h"
#include "platform/storage/Fields.h"

class IncrementalButton;

// One upgrade: its level, the price of the next level and the value it gives at this level.
// Price and value grow by a fixed percentage per level, counted again from level 1 each time.
class IncrementalData {
public:
    std::string incrementalName;
    int32_t currentLevel = 0;
    float initialCost = 0.0f;
    float constIncreaseAmount = 0.0f;
    int32_t currentCost = 0;
    float initialRevenue = 0.0f;
    float initialProductivity = 0.0f;
    float currentValue = 0.0f;
    bool _isLimited = false;
    // The purchase effect, run before the level moves so that it sees the price just paid.
    std::function<void()> OnIncrement;
    engine::Ref<IncrementalButton> incrementalButton;
    bool incrementable = false;
    bool noSpaceLeft = false;

    void Increment();
    void CheckIncrementable(int32_t totalMoney, int32_t availableAmount);
    // Takes the saved numbers only; the name, the limit and the run-time links stay.
    void LoadValues(const IncrementalData& incrementalData);

    // What a load accepts. Levels, prices and values are never negative. A growth is what the
    // game authors: none, or 0.01 to 1000 percent a level. Outside that one purchase at a high
    // level could take seconds: a negative growth can swing between signs without end, and a
    // growth below 0.01 percent creeps towards infinity one float step at a time.
    static constexpr storage::Range<int32_t> kLevels{0, std::numeric_limits<int32_t>::max()};
    static constexpr storage::Range<int32_t> kPrices = kLevels;
    static constexpr storage::Range<float> kAmounts{0.0f, std::numeric_limits<float>::max()};
    static constexpr storage::Range<float> kGrowthPercents{0.01f, 1000.0f, true};

    static auto Fields() {
        using R = IncrementalData;
        return std::tuple{
            storage::Field{"incrementalName", &R::incrementalName},
            storage::Field{"currentLevel", &R::currentLevel, kLevels},
            storage::Field{"initialCost", &R::initialCost, kAmounts},
            storage::Field{"constIncreaseAmount", &R::constIncreaseAmount, kGrowthPercents},
            storage::Field{"currentCost", &R::currentCost, kPrices},
            storage::Field{"initialRevenue", &R::initialRevenue, kAmounts},
            storage::Field{"initialProductivity", &R::initialProductivity, kGrowthPercents},
            storage::Field{"currentValue", &R::currentValue, kAmounts},
            storage::Field{"_isLimited", &R::_isLimited},
            storage::WrittenField{"incrementalButton", &R::ButtonReference},
            storage::Field{"incrementable", &R::incrementable},
            storage::Field{"noSpaceLeft", &R::noSpaceLeft}};
    }

private:
    // The button in the engine's object-reference form; a later run has other objects, so it
    // is never read back.
    static storage::Document ButtonReference(const IncrementalData& record);
};
