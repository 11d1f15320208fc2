#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestEngine.h"
#include "platform/core/Engine.h"
#include "services/SceneSingleton.h"

using engine::Behaviour;
using engine::Engine;
using engine::Ref;
using engine::SceneObject;

struct Director : SceneSingleton<Director> {
    int calls = 0;
    int Count() { return ++calls; }
};

namespace {

// On creation, looks at what the previous scene left behind.
struct Inspector : Behaviour {
    Ref<SceneObject>* oldObject = nullptr;
    bool oldWasEmpty = false;
    void OnCreate() override { oldWasEmpty = (*oldObject == nullptr); }
};

}  // namespace

TEST(Scenes, OldSceneIsEmptyBeforeNewSceneIsCreated) {
    TestEngine t;
    Ref<SceneObject> old;
    Ref<SceneObject> kept;
    Inspector* inspector = nullptr;
    t.engine.RegisterScene("First", [&](Engine& e) {
        old = &e.CreateObject("old");
        kept = &e.CreateObject("kept");
        e.KeepAcrossLoads(*kept);
    });
    t.engine.RegisterScene("Second", [&](Engine& e) {
        inspector = &e.CreateObject("inspector").AddComponent<Inspector>();
        inspector->oldObject = &old;
    });
    t.engine.OpenScene("First");
    t.runner.StepFrame();
    t.engine.LoadScene("Second");
    EXPECT_EQ(t.engine.ActiveSceneName(), "First");
    t.runner.StepFrame();  // the load happens at the end of this frame
    EXPECT_EQ(t.engine.ActiveSceneName(), "Second");
    ASSERT_NE(inspector, nullptr);
    EXPECT_TRUE(inspector->oldWasEmpty);
    EXPECT_TRUE(kept != nullptr);
}

TEST(Scenes, UnknownSceneIsLoggedAndKeepsTheOpenScene) {
    TestEngine t;
    t.engine.RegisterScene("Only", [](Engine& e) { e.CreateObject("thing"); });
    t.engine.OpenScene("Only");
    t.engine.LoadScene("Missing");
    t.runner.StepFrame();
    EXPECT_EQ(t.engine.ActiveSceneName(), "Only");
    EXPECT_EQ(t.log.Count("[core] no scene named \"Missing\""), 1);
}

TEST(Scenes, LazySingletonFindsTheNewScenesManager) {
    TestEngine t;
    t.engine.RegisterScene("Level", [](Engine& e) { e.CreateObject("director").AddComponent<Director>(); });
    t.engine.OpenScene("Level");
    Ref<Director> first = Director::Instance(t.engine);
    ASSERT_TRUE(first);
    t.engine.OpenScene("Level");
    EXPECT_TRUE(first == nullptr);
    Ref<Director> second = Director::Instance(t.engine);
    ASSERT_TRUE(second);
    EXPECT_NE(second.Get(), nullptr);
}

TEST(Scenes, CallThroughAnEmptyAccessorLogsOneLineAndDoesNothing) {
    TestEngine t;
    t.engine.RegisterScene("Empty", [](Engine&) {});
    t.engine.OpenScene("Empty");
    int result = engine::CallThrough(t.engine.GetLog(), Director::Instance(t.engine), &Director::Count);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(t.log.Lines(), std::vector<std::string>{"[core] no live Director: call skipped"});

    auto& d = t.engine.CreateObject("director").AddComponent<Director>();
    EXPECT_EQ(engine::CallThrough(t.engine.GetLog(), Director::Instance(t.engine), &Director::Count), 1);
    EXPECT_EQ(d.calls, 1);
}
