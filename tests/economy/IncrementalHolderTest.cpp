/*
 * Runs the upgrade economy's money holder on a scratch save folder and checks its balance, its
 * records, and the text it stores under IncrementalSave. The tests call the holder and then read
 * the result back in up to three places: the live object, the preference store, or the database
 * file itself. A relaunch is played by building a second set of assets or a second session on the
 * same storage. Expected numbers come from the authored values in MoneyAssets: 100 coins and the
 * records Track (0), Ball (1) and Income (2). Most tests call Load first, since that is what
 * brings in a stored entry and works out which upgrades can be bought.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "economy/IncrementalHolder.h"
#include "economy/MoneyFixture.h"
#include "platform/storage/Json.h"
#include "platform/ui/Text.h"
#include "support/RawDatabase.h"

namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

class IncrementalHolderTest : public ::testing::Test {
protected:
    // The order of these three members matters: the session opens the folder, and the reference
    // points into the session, so each one needs the one before it to be built already.
    SaveFolder saves;
    MoneySession session{saves};
    IncrementalHolder& holder = session.Holder();

    // An absent entry reads as an empty text, so a test that expects content fails on it rather
    // than stopping.
    std::string Saved() { return session.preferences.GetString("IncrementalSave", ""); }
    // Moves the track progress without a purchase: the position goes into the store, and the track
    // list then reads it back. Money and upgrade records stay as they were.
    void UnlockTracksUpTo(int position) {
        session.preferences.SetInt("TrackDataSave", position);
        session.assets.tracks.JustLoad();
    }
};

TEST_F(IncrementalHolderTest, FreshInstallStoresTheAuthoredValuesAtOnceInDeclaredOrder) {
    // There is no entry yet, so this call alone has to produce the text compared below; the test
    // never asks for a save.
    holder.Load();

    EXPECT_EQ(holder.Money(), 100);
    // The whole text is compared, so a renamed, reordered or differently formatted member shows up
    // here. The incrementable flags are false although 100 coins cover all three prices (40, 60
    // and 50): the text holds the authored records as they stand before availability is worked
    // out.
    EXPECT_EQ(
        Saved(),
        R"({"money":100,"incrementalDatas":[)"
        R"({"incrementalName":"Track","currentLevel":1,"initialCost":40,"constIncreaseAmount":50,"currentCost":40,)"
        R"("initialRevenue":0,"initialProductivity":0,"currentValue":0,"_isLimited":true,"incrementalButton":{"instanceID":0},)"
        R"("incrementable":false,"noSpaceLeft":false},)"
        R"({"incrementalName":"Ball","currentLevel":1,"initialCost":60,"constIncreaseAmount":50,"currentCost":60,)"
        R"("initialRevenue":100,"initialProductivity":10,"currentValue":100,"_isLimited":true,"incrementalButton":{"instanceID":0},)"
        R"("incrementable":false,"noSpaceLeft":false},)"
        R"({"incrementalName":"Income","currentLevel":1,"initialCost":50,"constIncreaseAmount":20,"currentCost":50,)"
        R"("initialRevenue":2.9,"initialProductivity":10,"currentValue":2.9,"_isLimited":false,"incrementalButton":{"instanceID":0},)"
        R"("incrementable":false,"noSpaceLeft":false}]})");
}

// Does what it is given in its first frame call, and when it is destroyed at a frame's end.
class Spender : public engine::Behaviour {
public:
    Spender(std::function<void()> inFrame, std::function<void()> onDestroy)
        : inFrame_(std::move(inFrame)), onDestroy_(std::move(onDestroy)) {}

protected:
    void OnFrame() override {
        if (inFrame_) inFrame_();
        // Dropping the function after its first run makes the spending happen once, however many
        // frames follow.
        inFrame_ = nullptr;
    }
    void OnDestroy() override {
        if (onDestroy_) onDestroy_();
    }

private:
    std::function<void()> inFrame_;
    std::function<void()> onDestroy_;
};

// Hooked to the frames, the holder saves the changes of a frame's calls together when they are
// done, and the store ends the frame holding their end state; a change in the frame's end (a
// destruction) and a change between frames are saved at once.
TEST_F(IncrementalHolderTest, HookedToTheFramesItSavesAFramesChangesWhenItsCallsAreDone) {
    holder.Load();
    // Loading comes first so that the store already holds 100 when the frame begins; the value
    // read in the middle of the frame can then be told from the changed one.
    holder.SaveOncePerFrame(session.engine);
    // Parses the stored entry afresh at each call, so it shows what was saved and not what the
    // holder has in memory. It needs a readable entry, as the parse result is used without a
    // check.
    const auto savedMoney = [&] {
        return storage::FromJson<IncrementalHolder::IncrementalSaveObject>(Saved())->record.money;
    };
    // Starts at a value the balance never takes here, so a frame call that did not run cannot pass
    // for a saved 100.
    int32_t midFrame = -1;
    session.engine.CreateObject("spender").AddComponent<Spender>(
        [&] {
            holder.DecreaseMoney(10);
            holder.IncreaseMoney(7);  // a bet's payout: earnings, not money
            holder.DecreaseMoney(5);
            midFrame = savedMoney();
        },
        nullptr);
    session.runner.StepFrame();  // its first start
    session.runner.StepFrame();
    EXPECT_EQ(midFrame, 100) << "the frame's changes wait for its calls to end";
    // 100 - 10 - 5 = 85; the payout of 7 has no part in it.
    EXPECT_EQ(savedMoney(), 85) << "and the frame's end holds them";
    // Opens the database file past the store, because the store could answer from memory with a
    // text that has not been written yet.
    EXPECT_EQ(RawDatabase(saves.Root() / storage::PreferenceStore::kFileName)
                  .Text("SELECT value FROM preferences WHERE key = 'IncrementalSave'"),
              Saved())
        << "on file";

    engine::SceneObject& destroyed = session.engine.CreateObject("destroyed");
    destroyed.AddComponent<Spender>(nullptr, [&] { holder.DecreaseMoney(1); });
    session.runner.StepFrame();
    // The object is destroyed from within a frame call, but its OnDestroy runs at the frame's end,
    // after the calls whose changes are saved together. The coin it spends (85 - 1 = 84) therefore
    // needs a save of its own.
    session.engine.CreateObject("destroyer")
        .AddComponent<Spender>([&] { session.engine.Destroy(destroyed); }, nullptr);
    session.runner.StepFrame();  // it starts, destroys in its frame call, and the frame ends
    EXPECT_EQ(savedMoney(), 84) << "a destruction's change, at the frame's end";

    // No frame is stepped before the check, so a save put off to the next frame would still show
    // 84 here.
    holder.DecreaseMoney(4);
    EXPECT_EQ(savedMoney(), 80) << "between frames, at once";
}

TEST_F(IncrementalHolderTest, EarningsWaitInTheHolderUntilTheClaimPaysTheirPlainSum) {
    holder.Load();
    UnlockTracksUpTo(3);

    // The overload with an amount fills the guess earnings, while the one without fills the track
    // earnings. Neither touches the balance.
    holder.IncreaseMoney(10);
    EXPECT_EQ(holder.GuessEarnings(), 10);
    EXPECT_EQ(holder.Money(), 100);

    // 2.9 per ball and unlocked track, truncated to 2, times the last unlocked track index 3.
    holder.IncreaseMoney();
    holder.IncreaseMoney();
    // Each call earns 2 * 3 = 6, so two make 12. Truncating after the multiplication would give 8
    // a call (2.9 * 3 = 8.7) and 16 in all.
    EXPECT_EQ(holder.TrackEarnings(), 12);
    EXPECT_EQ(session.log.Count("increase money"), 2);
    EXPECT_EQ(holder.Money(), 100);

    holder.GrantMoney(5.0f);
    // 100 + 10 + 12 = 122: the 5.0f passed to the claim does not scale the sum. Both earnings are
    // back at 0 afterwards, so a second claim cannot pay them again.
    EXPECT_EQ(holder.Money(), 122);
    EXPECT_EQ(holder.TrackEarnings(), 0);
    EXPECT_EQ(holder.GuessEarnings(), 0);
    // Searching backwards from position 0 can match at the very start alone, which makes this a
    // test for a prefix.
    EXPECT_EQ(Saved().rfind(R"({"money":122,)", 0), 0u);
}

TEST_F(IncrementalHolderTest, WithNoUnlockedTrackABallEarnsNothing) {
    holder.Load();
    // An empty list gives -1 as the last unlocked index. Used as a factor as it is, that would
    // turn a ball into a loss: 2 * -1 = -2.
    session.assets.tracks.trackDataCollection.clear();
    ASSERT_EQ(session.assets.tracks.LastUnlockedTrackIndex(), -1);

    holder.IncreaseMoney();

    EXPECT_EQ(holder.TrackEarnings(), 0);
}

TEST_F(IncrementalHolderTest, MoneyAndEarningsStopAtTheEndsOfTheirRange) {
    holder.Load();
    UnlockTracksUpTo(3);

    // 3e9 does not fit an int32_t, whose largest value is 2147483647, so the value has to be
    // limited before it becomes a whole number, and again when it is multiplied by the track
    // index.
    session.Records()[2].currentValue = 3e9f;
    holder.IncreaseMoney();
    EXPECT_EQ(holder.TrackEarnings(), kMax);
    holder.IncreaseMoney(kMax);
    EXPECT_EQ(holder.GuessEarnings(), kMax);
    // The claim adds 100 and twice the largest int32_t; the balance must stop at the top and not
    // wrap to a negative number.
    holder.GrantMoney(1.0f);
    EXPECT_EQ(holder.Money(), kMax);

    // The first call brings the balance from the maximum to 0, the second to -2147483647, one
    // above the minimum. The third would pass the lower end and has to stop there.
    holder.DecreaseMoney(kMax);
    holder.DecreaseMoney(kMax);
    holder.DecreaseMoney(kMax);
    EXPECT_EQ(holder.Money(), kMin);
}

TEST_F(IncrementalHolderTest, TheTrackUpgradePaysThePriceBeforeThePurchaseAndUnlocksTheNextTrack) {
    holder.Load();

    holder.Increment(0, false);
    // The price taken is the 40 from before the purchase. Were the record raised first, the new
    // price of 60 would be taken and 40 coins would be left.
    EXPECT_EQ(holder.Money(), 60);
    EXPECT_EQ(session.preferences.GetInt("TrackDataSave", 0), 1);
    EXPECT_EQ(session.Records()[0].currentLevel, 2);
    // The price grows by constIncreaseAmount percent: 40 plus 50 percent is 60.
    EXPECT_EQ(session.Records()[0].currentCost, 60);

    // With true as the second argument the upgrade is carried out without payment: the track moves
    // on and the balance stays at 60.
    holder.Increment(0, true);
    EXPECT_EQ(holder.Money(), 60);
    EXPECT_EQ(session.preferences.GetInt("TrackDataSave", 0), 2);
    EXPECT_FALSE(session.Records()[0].noSpaceLeft);

    holder.Increment(0, true);
    // Index 3 is the last of the four authored tracks, so there is nothing left to unlock.
    EXPECT_EQ(session.assets.tracks.LastUnlockedTrackIndex(), 3);
    EXPECT_TRUE(session.Records()[0].noSpaceLeft);
    // The Income record carries the flag too, although it is authored without a limit and was
    // never bought here. The flag alone does not tell which upgrade ran out.
    EXPECT_TRUE(session.Records()[2].noSpaceLeft);
}

TEST_F(IncrementalHolderTest, TheBallUpgradeAddsOneBallUntilTheRosterIsFull) {
    holder.Load();
    EXPECT_FALSE(session.Records()[1].noSpaceLeft);

    holder.Increment(1, false);

    // The stored count reaches 3, the size of the roster, which is what sets the flag on this
    // record. The purchase took 60 of the 100 coins.
    EXPECT_EQ(session.preferences.GetInt("BallCount", 0), 3);
    EXPECT_EQ(holder.Money(), 40);
    EXPECT_TRUE(session.Records()[1].noSpaceLeft);
    // The 40 coins left buy the 40-coin track level but not the 90-coin ball level.
    EXPECT_FALSE(session.Records()[1].incrementable);
    EXPECT_TRUE(session.Records()[0].incrementable);
}

TEST_F(IncrementalHolderTest, EveryPurchaseRunsTheUpdateCallbackAndIsSaved) {
    holder.Load();
    int updates = 0;
    holder.SetUpdateText([&] { ++updates; });

    holder.Increment(2, false);

    EXPECT_EQ(updates, 1);
    IncrementalHolder relaunched(session.storage, session.assets.tracks);
    // The records must be in place before Load, because saved numbers are put into existing
    // records by position. The authored ones come from a temporary set of assets, so what differs
    // from them below was read from the save.
    relaunched.incrementalDatas = MoneyAssets(session.storage).holder.incrementalDatas;
    relaunched.Load();
    // 100 - 50 = 50 coins; the price grows by 20 percent from 50 to 60 and the value by 10 percent
    // from 2.9 to 3.19. The value is compared with a tolerance because it is worked out in floats.
    EXPECT_EQ(relaunched.Money(), 50);
    EXPECT_EQ(relaunched.incrementalDatas[2].currentLevel, 2);
    EXPECT_EQ(relaunched.incrementalDatas[2].currentCost, 60);
    EXPECT_NEAR(relaunched.incrementalDatas[2].currentValue, 3.19f, 1e-5f);
}

TEST_F(IncrementalHolderTest, SavedRecordsLoadByPositionWhateverTheLengthOfTheSavedList) {
    struct Case {
        const char* name;
        int savedRecords;
    };
    for (const Case& c : {Case{"longer", 4}, Case{"shorter", 2}}) {
        SCOPED_TRACE(c.name);
        MoneyAssets saved(session.storage);
        // Level 7 marks what came from the save, as the authored level is 1.
        for (IncrementalData& record : saved.holder.incrementalDatas) record.currentLevel = 7;
        // Size 4 appends a record the game does not have, and size 2 drops Income.
        saved.holder.incrementalDatas.resize(static_cast<size_t>(c.savedRecords),
                                             Upgrade("Later", 1, 1, 1, 1, false));
        saved.holder.money = 999;
        saved.holder.Save();

        MoneyAssets loaded(session.storage);
        loaded.holder.Load();

        EXPECT_EQ(loaded.holder.Money(), 999);
        // The authored list decides the length: a fourth saved record is ignored, and a missing
        // third leaves Income at level 1.
        ASSERT_EQ(loaded.holder.incrementalDatas.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            const int expectedLevel = i < c.savedRecords ? 7 : 1;
            EXPECT_EQ(loaded.holder.incrementalDatas[static_cast<size_t>(i)].currentLevel,
                      expectedLevel)
                << i;
        }
        // Only the numbers come back: the name and the limit stay as authored.
        EXPECT_EQ(loaded.holder.incrementalDatas[0].incrementalName, "Track");
    }
}

TEST_F(IncrementalHolderTest, UnreadableSaveIsSetAsideAndTheAuthoredValuesPlayOn) {
    // Three ways to be unreadable: a text that breaks off, valid JSON with a list where an object
    // is expected, and one whose name alone is 2 << 20 = 2097152 letters long.
    for (const std::string& text :
         {std::string(R"({"money":12,"incrementalDatas":[)"), std::string("[1,2]"),
          R"({"money":12,"incrementalName":")" + std::string(2 << 20, 'x') + "\"}"}) {
        SCOPED_TRACE(text.substr(0, 40));
        // The rounds share one session, so the log is emptied for the count of one message to
        // belong to this text.
        session.log.Clear();
        session.preferences.SetString("IncrementalSave", text);
        MoneyAssets loaded(session.storage);

        loaded.holder.Load();

        // The first and third texts contain a money of 12, and not even that is taken: a save that
        // fails as a whole leaves every authored value alone.
        EXPECT_EQ(loaded.holder.Money(), 100);
        EXPECT_EQ(loaded.holder.incrementalDatas[0].currentCost, 40);
        EXPECT_EQ(session.log.CountStartingWith("[storage] IncrementalSave "), 1);
        // Kept as it was; a text too long for the game to read is looked at past the store.
        RawDatabase raw(session.folder.Join(storage::PreferenceStore::kFileName));
        EXPECT_EQ(
            raw.Text("SELECT value FROM preferences WHERE key = 'IncrementalSave.unreadable'"),
            text);
        // Availability is still worked out, so the upgrades can be bought.
        EXPECT_TRUE(loaded.holder.incrementalDatas[0].incrementable);

        // An earning of 1 leaves the balance at 100 but makes the holder save, which puts a
        // well-formed entry where the unreadable one was.
        loaded.holder.IncreaseMoney(1);
        EXPECT_EQ(Saved().rfind(R"({"money":100,)", 0), 0u);
    }
}

// A save as the game writes it, of the authored records at level 7 with `money`, changed by
// `damage` (which may edit the records or the text).
std::string DamagedSave(const storage::Storage& storage, int32_t money,
                        const std::function<void(std::vector<IncrementalData>&)>& damage) {
    MoneyAssets saved(storage);
    for (IncrementalData& data : saved.holder.incrementalDatas) data.currentLevel = 7;
    // Runs after the levels are set, so a caller can replace the 7 as well. The result is returned
    // as text and not stored, which lets a caller alter it further.
    damage(saved.holder.incrementalDatas);
    return storage::ToJson(
        IncrementalHolder::IncrementalSaveObject(money, saved.holder.incrementalDatas));
}

TEST_F(IncrementalHolderTest, AMemberThatDoesNotReadKeepsItsValueAndTheRestOfTheSaveLoads) {
    // The name is never read back, yet once made the whole save unreadable.
    std::string text = DamagedSave(session.storage, 999, [](auto&) {});
    // The name with its quotes is 7 characters long, and the first match is the name of record 0.
    // Putting a bare 5 there keeps the JSON valid and makes the member's type wrong.
    text.replace(text.find(R"("Track")"), 7, "5");
    session.preferences.SetString("IncrementalSave", text);
    MoneyAssets loaded(session.storage);

    loaded.holder.Load();

    EXPECT_EQ(loaded.holder.Money(), 999);
    // Record 0 is among these: the bad name costs it that one member, not its level.
    for (const IncrementalData& record : loaded.holder.incrementalDatas)
        EXPECT_EQ(record.currentLevel, 7);
    EXPECT_EQ(loaded.holder.incrementalDatas[0].incrementalName, "Track");
    // Comparing the whole log also shows that nothing else was reported.
    EXPECT_EQ(session.log.Lines(),
              std::vector<std::string>{
                  "[storage] IncrementalSave: member incrementalDatas[0].incrementalName: "
                  "expected a string; it keeps its value (the text is kept under "
                  "IncrementalSave.unreadable)"});
    EXPECT_EQ(session.preferences.GetString("IncrementalSave.unreadable", ""), text);

    // The entry is written again from what loaded, so the next launch reads it clean.
    MoneyAssets relaunched(session.storage);
    relaunched.holder.Load();
    EXPECT_EQ(relaunched.holder.Money(), 999);
    EXPECT_EQ(relaunched.holder.incrementalDatas[2].currentLevel, 7);
    // The one line is still the one from the first load; the second load added none.
    EXPECT_EQ(session.log.Lines().size(), 1u);
}

TEST_F(IncrementalHolderTest, ANumberOfTheWrongTypeOrOutsideWhatTheGameMakesKeepsItsValue) {
    using Damage = std::function<void(IncrementalData&)>;
    // The member's name serves twice: it labels the round and forms the path expected in the log
    // message. initialProductivity appears twice, once for a number too small and once for one too
    // large.
    const struct {
        const char* member;
        Damage damage;
    } cases[] = {
        {"currentCost", [](IncrementalData& d) { d.currentCost = -50; }},
        {"currentLevel", [](IncrementalData& d) { d.currentLevel = -1; }},
        {"initialCost", [](IncrementalData& d) { d.initialCost = -60.0f; }},
        {"initialRevenue", [](IncrementalData& d) { d.initialRevenue = -1.0f; }},
        {"currentValue", [](IncrementalData& d) { d.currentValue = -100.0f; }},
        {"constIncreaseAmount", [](IncrementalData& d) { d.constIncreaseAmount = -200.0f; }},
        {"initialProductivity", [](IncrementalData& d) { d.initialProductivity = 0.001f; }},
        {"initialProductivity", [](IncrementalData& d) { d.initialProductivity = 1000.5f; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member);
        session.log.Clear();
        const std::string text =
            DamagedSave(session.storage, 500, [&](auto& records) { c.damage(records[1]); });
        session.preferences.SetString("IncrementalSave", text);
        MoneyAssets authored(session.storage);
        MoneyAssets loaded(session.storage);

        loaded.holder.Load();

        // Record 1 keeps its authored number there and takes the saved ones elsewhere.
        IncrementalData expected = authored.holder.incrementalDatas[1];
        if (std::string(c.member) != "currentLevel") expected.currentLevel = 7;
        const IncrementalData& kept = loaded.holder.incrementalDatas[1];
        EXPECT_EQ(kept.currentLevel, expected.currentLevel);
        EXPECT_EQ(kept.currentCost, expected.currentCost);
        EXPECT_EQ(kept.initialCost, expected.initialCost);
        EXPECT_EQ(kept.initialRevenue, expected.initialRevenue);
        EXPECT_EQ(kept.currentValue, expected.currentValue);
        EXPECT_EQ(kept.constIncreaseAmount, expected.constIncreaseAmount);
        EXPECT_EQ(kept.initialProductivity, expected.initialProductivity);
        // The next record and the money load as saved, so the refusal reaches no further than the
        // damaged member.
        EXPECT_EQ(loaded.holder.incrementalDatas[2].currentLevel, 7);
        EXPECT_EQ(loaded.holder.Money(), 500);
        ASSERT_EQ(session.log.Lines().size(), 1u);
        EXPECT_EQ(session.log.CountStartingWith(
                      std::string("[storage] IncrementalSave: member incrementalDatas[1].") +
                      c.member + ": "),
                  1);
        EXPECT_EQ(session.preferences.GetString("IncrementalSave.unreadable", ""), text);
    }
}

TEST_F(IncrementalHolderTest, ANegativeSavedMoneyOrPriceIsNotTaken) {
    session.preferences.SetString(
        "IncrementalSave",
        DamagedSave(session.storage, -5, [](auto& records) { records[0].currentCost = -50; }));
    holder.Load();

    EXPECT_EQ(holder.Money(), 100);
    EXPECT_EQ(session.log.CountStartingWith("[storage] IncrementalSave: member money: "), 1);
    // With the saved price the upgrade was offered with no money at all, and buying it paid.
    EXPECT_EQ(session.Records()[0].currentCost, 40);
    // 39 is one coin short of the authored price of 40. Writing the field directly bypasses the
    // holder, so availability has to be worked out again by hand.
    session.assets.holder.money = 39;
    holder.CheckIncrementable();
    EXPECT_FALSE(session.Records()[0].incrementable);
    session.assets.holder.money = 40;
    // Exactly the price is enough, and it leaves 40 - 40 = 0.
    holder.Increment(0, false);
    EXPECT_EQ(holder.Money(), 0);
}

TEST_F(IncrementalHolderTest, AHugeSavedLevelWithANegativeGrowthBuysAtOnce) {
    // A growth of -200 percent turns the value's sign at every step and never settles, so a
    // purchase at this level would take two billion steps.
    session.preferences.SetString("IncrementalSave",
                                  DamagedSave(session.storage, 500, [](auto& records) {
                                      // The highest level that can still go up by one in an
                                      // int32_t.
                                      records[1].currentLevel = 2147483646;
                                      records[1].initialProductivity = -200.0f;
                                  }));
    holder.Load();
    // These two checks secure the starting point: the growth of -200 was refused in favour of the
    // authored 10, while the huge level was accepted.
    ASSERT_EQ(session.Records()[1].initialProductivity, 10.0f);
    ASSERT_EQ(session.Records()[1].currentLevel, 2147483646);

    holder.Increment(1, true);

    EXPECT_EQ(session.Records()[1].currentLevel, 2147483647);
    // At 10 percent a level, 100 passes the largest float before level 1000 and then stays
    // infinite, so the result is known long before two billion steps.
    EXPECT_TRUE(std::isinf(session.Records()[1].currentValue));
}

TEST(IncrementalHolderRestart, AnUpgradeGrownPastTheLargestFloatSurvivesARestart) {
    SaveFolder saves;
    {
        // The inner scope ends the first launch before the second opens the same folder, so the
        // second has to rely on what was saved.
        MoneySession first(saves);
        first.Holder().Load();
        // 2.9 growing by 10 percent a level passes the largest float near level 925.
        IncrementalData& income = first.Records()[2];
        income.currentLevel = 1000;
        // Setting the level by hand left the price at 50, so this purchase takes 50 of the 100
        // coins.
        first.Holder().Increment(2, false);
        ASSERT_TRUE(std::isinf(income.currentValue));
        ASSERT_EQ(first.Holder().Money(), 50);
    }
    MoneySession second(saves);
    second.Holder().Load();

    EXPECT_EQ(second.Holder().Money(), 50);
    const IncrementalData& income = second.Records()[2];
    EXPECT_EQ(income.currentLevel, 1001);
    // JSON has no number for infinity, so the value returns as the largest float. The price, grown
    // past what an int32_t holds, stands at its maximum.
    EXPECT_EQ(income.currentValue, std::numeric_limits<float>::max());
    EXPECT_EQ(income.currentCost, kMax);
    // Numbers limited in this way must not be taken for damage, which would log a message and
    // bring back the authored values.
    EXPECT_EQ(second.log.CountStartingWith("[storage]"), 0);
}

TEST_F(IncrementalHolderTest, TheMoneyLabelShowsTheShortFormAndOutlivesNoScene) {
    // Set directly and without a load, so the label has to take its text from the balance at the
    // moment it is attached.
    holder.money = 1234;
    engine::SceneObject& labelObject = session.engine.CreateObject("MoneyText");
    auto& label = labelObject.AddComponent<ui::Text>();

    holder.SetMoneyText(label);
    EXPECT_EQ(label.GetText(), "1.2k$");
    holder.DecreaseMoney(234);
    EXPECT_EQ(label.GetText(), "1k$");

    // A scene change takes the label away; the holder goes on without one.
    session.engine.Destroy(labelObject);
    // The destruction takes effect at the end of a frame; without this step the label would still
    // exist during the calls below.
    session.runner.StepFrame();
    holder.IncreaseMoney(5);
    holder.Increment(2, false);
    // 1234 - 234 = 1000, less 50 for the Income upgrade. The 5 earned wait for a claim.
    EXPECT_EQ(holder.Money(), 950);
}

TEST_F(IncrementalHolderTest, GrinderBonusGrowsWithTheTwoStoredLevels) {
    struct Case {
        int helenOpened;
        int grinderTableIndex;
        int32_t bonus;
    };
    // Record 1 is worth 100, so v is 20 throughout.
    for (const Case& c : {Case{0, 0, 20}, Case{0, 1, 25}, Case{1, 2, 43}}) {
        SCOPED_TRACE(std::to_string(c.helenOpened) + "/" + std::to_string(c.grinderTableIndex));
        session.preferences.SetInt("HelenOpened", c.helenOpened);
        session.preferences.SetInt("GrinderTableIndex", c.grinderTableIndex);
        // The balance carries over from round to round (100, 120, 145, 188), so the bonus is
        // measured against the amount just before the call.
        const int32_t before = holder.Money();

        holder.GrinderLevelUpIncreaseMoney();

        EXPECT_EQ(holder.Money() - before, c.bonus);
        // The bonus goes straight into the balance and is saved at once, unlike earnings. The
        // comma after the number keeps a longer number with the same first digits from matching.
        EXPECT_EQ(Saved().rfind(R"({"money":)" + std::to_string(holder.Money()) + ",", 0), 0u);
    }
}

}  // namespace
