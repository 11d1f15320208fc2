/*
 * Checks the upgrade record on its own: how a purchase moves its level, price and value, how it
 * decides whether it can be bought, and how it is loaded and saved. Upgrade() fills in the
 * authored numbers and leaves currentCost and currentValue alone, so an amount that appears after
 * Increment() has to be worked out by the record. The tests share no state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "economy/IncrementalData.h"
#include "platform/storage/Json.h"

namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

IncrementalData Upgrade(float initialCost, float costPercent, float initialRevenue,
                        float revenuePercent, int32_t level = 0) {
    IncrementalData data;
    data.incrementalName = "Earnings";
    data.initialCost = initialCost;
    data.constIncreaseAmount = costPercent;
    data.initialRevenue = initialRevenue;
    data.initialProductivity = revenuePercent;
    data.currentLevel = level;
    return data;
}

TEST(IncrementalData, APurchaseFromLevelZeroGivesTheLevelOneAmounts) {
    // Level 1 is the ungrown base: the 10 and 20 percent are not applied yet, and 99.6 rounds to
    // 100.
    IncrementalData data = Upgrade(99.6f, 10.0f, 2.5f, 20.0f);
    data.Increment();
    EXPECT_EQ(data.currentLevel, 1);
    EXPECT_EQ(data.currentValue, 2.5f);
    EXPECT_EQ(data.currentCost, 100);
}

TEST(IncrementalData, EachPurchaseGrowsAgainFromTheLevelOneAmounts) {
    // currentCost is left unset, so 110 can only come from initialCost: 100 * 1.1 = 110, then 121,
    // then 133.1 rounded to 133. The values 15, 22.5 and 33.75 are exact in float, which is why
    // plain equality works.
    IncrementalData data = Upgrade(100.0f, 10.0f, 10.0f, 50.0f, 1);
    const int expectedCosts[] = {110, 121, 133};
    const float expectedValues[] = {15.0f, 22.5f, 33.75f};
    for (int i = 0; i < 3; ++i) {
        data.Increment();
        EXPECT_EQ(data.currentLevel, i + 2);
        EXPECT_EQ(data.currentCost, expectedCosts[i]);
        EXPECT_EQ(data.currentValue, expectedValues[i]);
    }
}

TEST(IncrementalData, PricesAreFloatSumsRoundedHalfToEven) {
    // The first two rows start at level 0 and show the tie rule alone: 12.5 goes down to the even
    // 12, 13.5 up to the even 14. Going from level 20 to 21 takes 20 growth steps, so the third
    // row is 200 * 1.1^20.
    const struct {
        float initialCost;
        float percent;
        int32_t level;
        int32_t cost;
    } cases[] = {
        {12.5f, 10.0f, 0, 12},
        {13.5f, 10.0f, 0, 14},
        // In float the sums land on 1345.5 and 3993.5; in double they stay just below.
        {200.0f, 10.0f, 20, 1346},
        {150.0f, 20.0f, 18, 3994},
    };
    for (const auto& c : cases) {
        IncrementalData data = Upgrade(c.initialCost, c.percent, 1.0f, 0.0f, c.level);
        data.Increment();
        EXPECT_EQ(data.currentCost, c.cost) << c.initialCost << " at level " << c.level;
    }
}

TEST(IncrementalData, APricePastTheIntegerRangeStopsAtItsEnd) {
    // 1e9 doubled five times is 3.2e10, far above the 2147483647 an int32_t can hold.
    IncrementalData data = Upgrade(1e9f, 100.0f, 1.0f, 100.0f, 5);
    data.Increment();
    EXPECT_EQ(data.currentCost, kMax);

    // The highest level a save can hold: no overflow, and no two billion growth steps.
    IncrementalData top = Upgrade(100.0f, 10.0f, 1.0f, 10.0f, kMax);
    top.Increment();
    EXPECT_EQ(top.currentLevel, kMax);
    EXPECT_EQ(top.currentCost, kMax);
    EXPECT_TRUE(std::isinf(top.currentValue));
}

TEST(IncrementalData, TheEffectRunsBeforeTheLevelMoves) {
    IncrementalData data = Upgrade(100.0f, 10.0f, 1.0f, 10.0f, 2);
    // 100 * 1.1 = 110 is the price of a level 2 record, so the effect sees the level and price
    // being paid for, not the new 121.
    data.currentCost = 110;
    int levelSeen = -1;
    int costSeen = -1;
    data.OnIncrement = [&] {
        levelSeen = data.currentLevel;
        costSeen = data.currentCost;
    };
    data.Increment();
    EXPECT_EQ(levelSeen, 2);
    EXPECT_EQ(costSeen, 110);
    EXPECT_EQ(data.currentCost, 121);
}

TEST(IncrementalData, IsIncrementableFromExactlyThePrice) {
    IncrementalData data;
    data.currentCost = 50;
    // Money alone decides incrementable and availability alone decides noSpaceLeft, so 51 coins
    // with no space set both. One record serves all rows, so incrementable must also fall back to
    // false in the last one.
    const struct {
        int32_t money;
        int32_t available;
        bool incrementable;
        bool noSpaceLeft;
    } cases[] = {
        {49, 1, false, false}, {50, 1, true, false}, {51, 0, true, true}, {0, 0, false, true}};
    for (const auto& c : cases) {
        data.CheckIncrementable(c.money, c.available);
        EXPECT_EQ(data.incrementable, c.incrementable) << c.money;
        EXPECT_EQ(data.noSpaceLeft, c.noSpaceLeft) << c.available;
    }
}

TEST(IncrementalData, LoadValuesTakesTheSavedNumbersOnly) {
    IncrementalData saved = Upgrade(300.0f, 15.0f, 4.0f, 25.0f, 7);
    saved.incrementalName = "Saved";
    saved.currentCost = 700;
    saved.currentValue = 12.0f;

    IncrementalData live = Upgrade(100.0f, 10.0f, 1.0f, 10.0f);
    live._isLimited = true;
    live.incrementable = true;
    live.noSpaceLeft = true;
    bool effectRan = false;
    live.OnIncrement = [&] { effectRan = true; };

    live.LoadValues(saved);

    EXPECT_EQ(live.currentLevel, 7);
    EXPECT_EQ(live.initialCost, 300.0f);
    EXPECT_EQ(live.constIncreaseAmount, 15.0f);
    EXPECT_EQ(live.currentCost, 700);
    EXPECT_EQ(live.initialRevenue, 4.0f);
    EXPECT_EQ(live.initialProductivity, 25.0f);
    EXPECT_EQ(live.currentValue, 12.0f);
    EXPECT_EQ(live.incrementalName, "Earnings");
    EXPECT_TRUE(live._isLimited);
    EXPECT_TRUE(live.incrementable);
    EXPECT_TRUE(live.noSpaceLeft);
    // The effect is wired up on the live record, so it must survive a load; a purchase proves that
    // it still runs.
    live.Increment();
    EXPECT_TRUE(effectRan);
}

TEST(IncrementalData, SavedFormHasEveryFieldButTheEffectInOrder) {
    IncrementalData data = Upgrade(100.0f, 10.0f, 2.9f, 20.0f, 3);
    data.currentCost = 121;
    data.currentValue = 4.176f;
    data.OnIncrement = [] {};
    data.incrementable = true;
    EXPECT_EQ(storage::ToJson(data),
              R"({"incrementalName":"Earnings","currentLevel":3,"initialCost":100,)"
              R"("constIncreaseAmount":10,"currentCost":121,"initialRevenue":2.9,)"
              R"("initialProductivity":20,"currentValue":4.176,"_isLimited":false,)"
              R"("incrementalButton":{"instanceID":0},"incrementable":true,"noSpaceLeft":false})");

    const auto read = storage::FromJson<IncrementalData>(storage::ToJson(data));
    ASSERT_TRUE(read) << read.ErrorMessage();
    EXPECT_TRUE(read->unreadMembers.empty());
    EXPECT_EQ(read->record.currentLevel, 3);
    EXPECT_EQ(read->record.initialRevenue, 2.9f);
    EXPECT_EQ(read->record.currentValue, 4.176f);
    // A function has no saved form, so a record read back has an empty effect until one is set
    // again.
    EXPECT_FALSE(read->record.OnIncrement);
}

}  // namespace
