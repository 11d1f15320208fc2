/*
 * Checks that the manager lookup takes its answer from the engine it is given. Once found, a
 * manager is remembered and returned while it lives, even if a fresh search would choose another.
 * When it has been destroyed, by hand or by a scene change, the next call searches again.
 */
#include <gtest/gtest.h>

#include <string>

#include "TestEngine.h"
#include "platform/core/Engine.h"
#include "services/SceneSingleton.h"

namespace {

struct Manager : SceneSingleton<Manager> {};

Manager& AddManager(engine::Engine& engine, const std::string& name) {
    return engine.CreateObject(name).AddComponent<Manager>();
}

}  // namespace

TEST(SceneSingleton, EachOfTwoEnginesFindsItsOwnManager) {
    TestEngine first;
    TestEngine second;
    Manager& a = AddManager(first.engine, "a");
    ASSERT_EQ(Manager::Instance(first.engine).Get(), &a);
    EXPECT_FALSE(Manager::Instance(second.engine)) << "the other engine's manager is not ours";

    Manager& b = AddManager(second.engine, "b");
    EXPECT_EQ(Manager::Instance(second.engine).Get(), &b);
    // Asking the first engine again after the second catches a cache that the two would share.
    EXPECT_EQ(Manager::Instance(first.engine).Get(), &a);
}

TEST(SceneSingleton, AfterASceneChangeTheNewScenesManagerIsFound) {
    TestEngine t;
    int builds = 0;
    t.engine.RegisterScene("Level", [&builds](engine::Engine& e) {
        AddManager(e, "manager " + std::to_string(++builds));
    });
    t.engine.OpenScene("Level");
    ASSERT_EQ(Manager::Instance(t.engine)->GetObject().Name(), "manager 1");

    t.engine.LoadScene("Level");
    // LoadScene takes effect during this step, whereas the manager of OpenScene can be read at
    // once.
    t.runner.StepFrame();
    EXPECT_EQ(Manager::Instance(t.engine)->GetObject().Name(), "manager 2");
}

TEST(SceneSingleton, ALiveCachedManagerIsAnsweredWithoutASearch) {
    TestEngine t;
    Manager& first = AddManager(t.engine, "first");
    ASSERT_EQ(Manager::Instance(t.engine).Get(), &first);

    // Switched off, the first is no longer findable: a search would answer the second.
    first.GetObject().SetActive(false);
    Manager& second = AddManager(t.engine, "second");
    EXPECT_EQ(Manager::Instance(t.engine).Get(), &first);

    t.engine.Destroy(first.GetObject());
    t.runner.StepFrame();
    // With the remembered manager gone, the search finds the second, which is active.
    EXPECT_EQ(Manager::Instance(t.engine).Get(), &second);
}
