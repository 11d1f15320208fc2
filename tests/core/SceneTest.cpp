/*
 * Checks what happens to objects, references and queued destructions when one scene replaces
 * another. Scenes are registered as builder functions and opened in two ways: OpenScene replaces
 * the scene at once, while LoadScene only asks for it and the change comes at the end of the next
 * stepped frame. The builders often fill variables of the test by reference, so the test can look
 * at objects of a scene after it has gone. Ref is central here, since it turns empty when its
 * object is destroyed.
 */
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
    // Returns the new count, so a call that went through gives at least 1 and cannot be mistaken
    // for the 0 of a skipped one.
    int Count() { return ++calls; }
};

namespace {

// On creation, looks at what the previous scene left behind.
struct Inspector : Behaviour {
    // Points at the test's own reference and not at a copy of it. The builder sets it after
    // AddComponent returns, so the creation call must not run before that, or it would follow a
    // null pointer.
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
    // LoadScene has only noted the request, so the old scene is still the open one.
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
    t.engine.RegisterScene("Level",
                           [](Engine& e) { e.CreateObject("director").AddComponent<Director>(); });
    t.engine.OpenScene("Level");
    Ref<Director> first = Director::Instance(t.engine);
    ASSERT_TRUE(first);
    // Opening the same scene again destroys its first director and builds another. The old
    // reference turns empty, and Instance has to find the new object instead of handing out the
    // old one.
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
    int result =
        engine::CallThrough(t.engine.GetLog(), Director::Instance(t.engine), &Director::Count);
    // The skipped call gives 0 and leaves exactly one line in the log, naming the type that was
    // looked for.
    EXPECT_EQ(result, 0);
    EXPECT_EQ(t.log.Lines(), std::vector<std::string>{"[core] no live Director: call skipped"});

    auto& d = t.engine.CreateObject("director").AddComponent<Director>();
    EXPECT_EQ(
        engine::CallThrough(t.engine.GetLog(), Director::Instance(t.engine), &Director::Count), 1);
    EXPECT_EQ(d.calls, 1);
}

namespace {

// Replaces an older instance of itself in its creation call, as the managers that take over do.
struct Newest : Behaviour {
    // Shared by all instances, so the second one created can find the first.
    static inline Ref<Newest> current;
    int starts = 0;
    void OnCreate() override {
        // Destroy only queues the older object. In the test the first instance finds no
        // predecessor, and the second queues the first and takes its place.
        if (current) GetEngine().Destroy(current->GetObject());
        current = this;
    }
    void OnStart() override { ++starts; }
};

}  // namespace

TEST(Scenes, DestructionsQueuedByCreationCallsHappenBeforeAnyStart) {
    TestEngine t;
    Ref<SceneObject> first;
    t.engine.RegisterScene("Twice", [&](Engine& e) {
        auto& a = e.CreateObject("first");
        a.AddComponent<Newest>();
        first = &a;
        e.CreateObject("second").AddComponent<Newest>();
    });
    t.engine.OpenScene("Twice");
    // Checked before any frame is stepped: OpenScene itself has to carry out the destructions its
    // creation calls queued, or the replaced object would still be there for the start pass.
    EXPECT_TRUE(first == nullptr);
    ASSERT_TRUE(Newest::current);
    EXPECT_EQ(Newest::current->GetObject().Name(), "second");
    t.runner.StepFrame();
    EXPECT_EQ(Newest::current->starts, 1);
}

namespace {

// Writes its label only when it first starts, as the level label is written.
struct Labelled : Behaviour {
    std::string label = "as built";
    void OnStart() override { label = "started"; }
};

}  // namespace

TEST(Scenes, NoFrameIsDrawnOfASceneBeforeItsObjectsHaveStarted) {
    TestEngine t;
    Labelled* shown = nullptr;
    for (const char* name : {"Loading", "Level1"}) {
        t.engine.RegisterScene(
            name, [&](Engine& e) { shown = &e.CreateObject("label").AddComponent<Labelled>(); });
    }
    std::vector<std::string> drawn;
    // The hook reads whichever label was built last, since each builder overwrites the pointer.
    // Drawing at the end of the frame that loads Level1 would therefore record "as built".
    t.engine.AddFrameHook(engine::FrameStage::Render, [&] { drawn.push_back(shown->label); });
    // Opened between frames, as the game is launched: its first frame starts it, then draws.
    t.engine.OpenScene("Loading");
    t.runner.StepFrame();
    // Opened at the end of a frame: that frame draws nothing, the next one draws it started.
    t.engine.LoadScene("Level1");
    t.runner.StepFrame();
    t.runner.StepFrame();
    // Three frames were stepped but only two were drawn.
    EXPECT_EQ(drawn, (std::vector<std::string>{"started", "started"}));
}

TEST(Scenes, CloneUnderAParentKeepsItsLocalPlacement) {
    TestEngine t;
    auto& parent = t.engine.CreateObject("parent");
    parent.GetTransform().SetLocalPosition({5.0f, 0.0f, 0.0f});
    engine::Template row = [](Engine& e) -> SceneObject& {
        auto& o = e.CreateObject("row");
        o.GetTransform().SetLocalPosition({0.0f, -2.0f, 0.0f});
        return o;
    };
    Ref<SceneObject> clone = t.engine.Instantiate(row, parent);
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->Parent(), &parent);
    // The row's own (0, -2, 0) is taken as local to the parent at (5, 0, 0), which gives (5, -2,
    // 0) in the world.
    EXPECT_EQ(clone->GetTransform().WorldPosition(), glm::vec3(5.0f, -2.0f, 0.0f));
}

namespace {

struct DestroyCounter : Behaviour {
    explicit DestroyCounter(int& count) : destroyed(count) {}
    // Refers to a counter of the test, so the count can still be read after the component is gone.
    int& destroyed;
    void OnDestroy() override { ++destroyed; }
};

}  // namespace

TEST(Scenes, AChildQueuedOnItsOwnGoesOnceWithItsSceneWhenTheSceneIsReplacedAtOnce) {
    TestEngine t;
    int destroyed = 0;
    Ref<SceneObject> child;
    t.engine.RegisterScene("Old", [&](Engine& e) {
        auto& parent = e.CreateObject("parent");
        child = &e.CreateObject("child", &parent);
        child->AddComponent<DestroyCounter>(destroyed);
    });
    t.engine.RegisterScene("New", [](Engine& e) { e.CreateObject("fresh"); });
    t.engine.OpenScene("Old");
    // The child can now be destroyed in two ways, through the queue and along with its parent when
    // the scene is replaced. It must get its destroy call only once.
    t.engine.Destroy(*child);  // outside a frame: it waits in the queue
    t.engine.OpenScene("New");
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(child == nullptr);
    EXPECT_EQ(t.engine.ObjectCount(), 1u);
    t.runner.StepFrame();  // the queue no longer names it
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(t.engine.ObjectCount(), 1u);
}
