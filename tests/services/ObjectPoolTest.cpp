/*
 * Drives ObjectPool inside a test engine and checks which copy a request returns, under which
 * parent and in what state. Each test calls Build with a list of entries, requests copies by key,
 * hands some back and requests again. The template callbacks count their own runs in built, so a
 * higher count means the pool had to make a copy and an unchanged one means it reused an idle
 * copy. ObjectPool::Instance is shared by the pools of a test, so building a second one replaces
 * the first.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "services/ObjectPool.h"

using engine::Ref;
using engine::SceneObject;

namespace {

// The templates made here capture the fixture itself, so they may run only while it lives. Each
// test gets a fresh fixture and so starts with no counts.
struct PoolFixture : ::testing::Test {
    TestEngine t;
    // How many copies each template has built, by the name it gives its copies.
    std::map<std::string, int> built;

    // Builds copies named after the template, inactive, so a request must activate them.
    engine::Template Maker(const std::string& name) {
        // The name is captured by value because the pool calls the template long after Maker has
        // returned and its argument is gone.
        return [this, name](engine::Engine& e) -> SceneObject& {
            ++built[name];
            auto& copy = e.CreateObject(name);
            e.CreateObject(name + " spark", &copy);
            copy.SetActive(false);
            return copy;
        };
    }

    // The key is what a caller asks for and the copy name is what shows up on the result. Keeping
    // them apart lets a test tell which of two entries with the same key served a request.
    PoolableObject Entry(const std::string& key, const std::string& copyName) {
        PoolableObject entry;
        entry.key = key;
        entry.templateObject = Maker(copyName);
        return entry;
    }

    // The entries are set while the object is still being built, so the pool has them by the time
    // Instantiate returns. Tests read parentList right after this call without stepping a frame.
    // The returned reference is good only while the pool object lives.
    ObjectPool& Build(const std::string& objectName, std::vector<PoolableObject> entries) {
        auto root = t.engine.Instantiate(
            [&](engine::Engine& e) -> SceneObject& {
                auto& object = e.CreateObject(objectName);
                object.AddComponent<ObjectPool>().poolableObjects = entries;
                return object;
            },
            glm::vec3(0.0f));
        return *root->GetComponent<ObjectPool>();
    }
};

}  // namespace

TEST_F(PoolFixture, CreationGivesEveryEntryANamedParentUnderThePool) {
    ObjectPool& pool = Build("Pool", {Entry("Coin", "coin"), Entry("Gem", "gem")});
    EXPECT_EQ(ObjectPool::Instance.Get(), &pool);
    // Parents follow entry order, so Coin has index 0 and Gem index 1, which is also the value
    // stored in parentIndex.
    ASSERT_EQ(pool.parentList.size(), 2u);
    EXPECT_EQ(pool.parentList[0]->Name(), "Coin's");
    EXPECT_EQ(pool.parentList[1]->Name(), "Gem's");
    EXPECT_EQ(pool.parentList[1]->Parent(), &pool.GetObject());
    EXPECT_EQ(pool.poolableObjects[1].parentIndex, 1);
    EXPECT_EQ(pool.GetParentOfObject("Gem"), &pool.parentList[1]->GetTransform());
}

TEST_F(PoolFixture, FirstRequestMakesOneActiveCopyUnderTheKeysParent) {
    ObjectPool& pool = Build("Pool", {Entry("Coin", "coin"), Entry("Gem", "gem")});
    Ref<SceneObject> gem = pool.ReturnObjectFromPool("Gem");

    ASSERT_TRUE(gem);
    EXPECT_EQ(gem->Name(), "gem");
    EXPECT_TRUE(gem->ActiveInHierarchy());
    EXPECT_EQ(gem->Parent(), pool.parentList[1].Get());
    // Comparing the whole map also proves that no coin was built: copies are made on request, not
    // in advance.
    EXPECT_EQ(built, (std::map<std::string, int>{{"gem", 1}}));
    // A copy in use is only counted. It enters poolList when it is handed back.
    EXPECT_TRUE(pool.poolableObjects[1].poolList.empty());
    EXPECT_EQ(pool.poolableObjects[1].countOfActiveObjects, 1);

    // Another request with nothing idle makes another copy.
    Ref<SceneObject> second = pool.ReturnObjectFromPool("Gem");
    EXPECT_NE(second, gem);
    EXPECT_EQ(built["gem"], 2);
}

TEST_F(PoolFixture, ReturnedCopiesGoOutAgainLastInFirstOutAsTheyAre) {
    ObjectPool& pool = Build("Pool", {Entry("Coin", "coin")});
    Ref<SceneObject> a = pool.ReturnObjectFromPool("Coin");
    Ref<SceneObject> b = pool.ReturnObjectFromPool("Coin");
    a->SetActive(false);
    pool.ObjectBackToPool(a, "Coin");
    EXPECT_FALSE(a->ActiveSelf());  // the pool leaves it as it came
    pool.ObjectBackToPool(b, "Coin");
    // Two requests raised the count to 2 and two returns bring it down to 0.
    EXPECT_EQ(pool.poolableObjects[0].countOfActiveObjects, 0);

    // The idle list is now a, b, and requests take from its end: b first, then a. Since a came
    // back inactive, its request also has to switch it on.
    EXPECT_EQ(pool.ReturnObjectFromPool("Coin"), b);
    EXPECT_EQ(pool.ReturnObjectFromPool("Coin"), a);
    EXPECT_TRUE(a->ActiveSelf());
    EXPECT_EQ(built["coin"], 2);

    // The list is not searched: the same copy returned twice goes out twice.
    pool.ObjectBackToPool(a, "Coin");
    pool.ObjectBackToPool(a, "Coin");
    // The idle list holds a twice here, so both requests are met from it and the build count stays
    // at 2.
    EXPECT_EQ(pool.ReturnObjectFromPool("Coin"), a);
    EXPECT_EQ(pool.ReturnObjectFromPool("Coin"), a);
    EXPECT_EQ(built["coin"], 2);
}

TEST_F(PoolFixture, CopiesComeBackAndGoOutAgainWhereverAndHoweverTheCallerLeftThem) {
    ObjectPool& pool = Build("Pool", {Entry("Coin", "coin")});
    SceneObject& shelf = t.engine.CreateObject("shelf");
    SceneObject& tray = t.engine.CreateObject("tray");
    Ref<SceneObject> hidden = pool.ReturnObjectFromPool("Coin");
    Ref<SceneObject> shown = pool.ReturnObjectFromPool("Coin");
    // One copy comes back inactive under shelf and the other active under tray, so a reset of
    // either the parent or the active state would show, on return or on the next request.
    hidden->SetParent(&shelf);
    hidden->SetActive(false);
    shown->SetParent(&tray);

    pool.ObjectBackToPool(hidden, "Coin");
    pool.ObjectBackToPool(shown, "Coin");
    EXPECT_FALSE(hidden->ActiveSelf());
    EXPECT_TRUE(shown->ActiveSelf());
    EXPECT_EQ(hidden->Parent(), &shelf);
    EXPECT_EQ(shown->Parent(), &tray);

    // Handing out activates a copy and nothing more: each stays under its caller's parent.
    EXPECT_EQ(pool.ReturnObjectFromPool("Coin"), shown);
    EXPECT_EQ(pool.ReturnObjectFromPool("Coin"), hidden);
    EXPECT_TRUE(hidden->ActiveSelf());
    EXPECT_TRUE(shown->ActiveSelf());
    EXPECT_EQ(hidden->Parent(), &shelf);
    EXPECT_EQ(shown->Parent(), &tray);
    EXPECT_EQ(built["coin"], 2);
}

TEST_F(PoolFixture, DuplicateKeysUseTheLastAndUnknownKeysTheFirst) {
    ObjectPool& pool =
        Build("Pool", {Entry("Coin", "coin"), Entry("Gem", "early gem"), Entry("Gem", "late gem")});
    // Both Gem entries get a parent of the same name, so parents have to be told apart by index.
    EXPECT_EQ(pool.parentList[1]->Name(), "Gem's");
    EXPECT_EQ(pool.parentList[2]->Name(), "Gem's");

    // Keys match exactly, including case: "gem" is not "Gem" and falls back to entry 0, just as
    // "Diamond" does.
    const struct {
        const char* key;
        const char* copy;
        size_t parent;
    } cases[] = {
        {"Gem", "late gem", 2}, {"gem", "coin", 0}, {"Diamond", "coin", 0}, {"", "coin", 0}};
    for (const auto& c : cases) {
        // Nothing is handed back inside the loop, so each case builds a new copy, and
        // GetParentOfObject must choose the same entry as the request did.
        Ref<SceneObject> copy = pool.ReturnObjectFromPool(c.key);
        ASSERT_TRUE(copy) << c.key;
        EXPECT_EQ(copy->Name(), c.copy) << c.key;
        EXPECT_EQ(copy->Parent(), pool.parentList[c.parent].Get()) << c.key;
        EXPECT_EQ(pool.GetParentOfObject(c.key), &pool.parentList[c.parent]->GetTransform())
            << c.key;
    }
    // The earlier Gem entry has a parent but is never reached by a lookup, so its template never
    // runs.
    EXPECT_EQ(built.count("early gem"), 0u);
}

TEST_F(PoolFixture, AnEmptyPoolServesNothingAndNamesTheKey) {
    ObjectPool& pool = Build("Pool", {});
    auto& stray = t.engine.CreateObject("stray");

    EXPECT_FALSE(pool.ReturnObjectFromPool("Coin"));
    pool.ObjectBackToPool(stray, "Coin");
    EXPECT_EQ(pool.GetParentOfObject("Coin"), nullptr);
    // The whole log is compared, so creating a pool without entries must not write a line of its
    // own.
    EXPECT_EQ(t.log.Lines(),
              (std::vector<std::string>{"[pool] no entries: request for \"Coin\" does nothing",
                                        "[pool] no entries: return to \"Coin\" does nothing",
                                        "[pool] no entries: parent of \"Coin\" does nothing"}));
    EXPECT_TRUE(stray.ActiveSelf());
}

TEST_F(PoolFixture, AnIdleCopyDestroyedElsewhereIsReplacedNotHandedOut) {
    ObjectPool& pool = Build("Pool", {Entry("Coin", "coin")});
    Ref<SceneObject> copy = pool.ReturnObjectFromPool("Coin");
    pool.ObjectBackToPool(copy, "Coin");
    t.engine.Destroy(*copy);
    // The destruction is carried out during this step, which leaves the idle list holding a
    // reference to an object that is gone.
    t.runner.StepFrame();

    Ref<SceneObject> fresh = pool.ReturnObjectFromPool("Coin");
    ASSERT_TRUE(fresh);
    EXPECT_TRUE(fresh->ActiveSelf());
    // One build for the first copy and one for its replacement.
    EXPECT_EQ(built["coin"], 2);
}

TEST_F(PoolFixture, ANewerPoolReplacesTheOlderWithEverythingItMade) {
    ObjectPool& older = Build("Old pool", {Entry("Coin", "coin")});
    // The Refs turn false once their object is gone, which is what the checks below read. The
    // plain reference older must not be used after the step.
    Ref<SceneObject> oldCopy = older.ReturnObjectFromPool("Coin");
    Ref<SceneObject> oldParent = older.parentList[0];
    ObjectPool& newer = Build("New pool", {Entry("Coin", "coin")});

    // Instance changes as soon as the newer pool is created, while the older objects last until
    // the next step.
    EXPECT_EQ(ObjectPool::Instance.Get(), &newer);
    t.runner.StepFrame();
    EXPECT_FALSE(oldCopy);
    EXPECT_FALSE(oldParent);
    EXPECT_TRUE(newer.IsAlive());
    EXPECT_TRUE(newer.ReturnObjectFromPool("Coin"));
}
