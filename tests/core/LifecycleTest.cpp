/*
 * Pins down the order and number of the lifecycle calls the engine makes on behaviours as objects
 * are created, switched, moved and destroyed. A test builds objects in a TestEngine, steps whole
 * frames through its runner and then reads what the behaviours recorded, either in a shared
 * journal of "name:call" entries or in counters of their own. Within a frame, starts come before
 * the other calls, and queued destructions come at the end. Many tests clear the journal or take
 * counts just before the frame they examine, so that earlier calls do not blur the result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestEngine.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"

using engine::Behaviour;
using engine::Engine;
using engine::Ref;
using engine::SceneObject;

namespace {

// Writes each lifecycle call it gets into a shared journal, tagged with its object's name.
class Journal : public Behaviour {
public:
    // The journal is held by reference so that several components write into one list, which makes
    // the order of calls across objects visible and not just within one object.
    explicit Journal(std::vector<std::string>& entries) : entries_(entries) {}
    std::vector<std::string>& entries_;

protected:
    void Note(const char* call) { entries_.push_back(GetObject().Name() + ":" + call); }
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnDisable() override { Note("disable"); }
    void OnStart() override { Note("start"); }
    void OnPhysicsStep() override { Note("step"); }
    void OnFrame() override { Note("frame"); }
    void OnDestroy() override { Note("destroy"); }
};

// Counts exact matches of a whole entry, so "a:step" does not count "b:step".
int CountOf(const std::vector<std::string>& entries, const std::string& entry) {
    return static_cast<int>(std::count(entries.begin(), entries.end(), entry));
}

}  // namespace

TEST(Lifecycle, SceneRunsAllCreationCallsThenEnablesBeforeAnyStart) {
    TestEngine t;
    std::vector<std::string> journal;
    t.engine.RegisterScene("Two", [&](Engine& e) {
        e.CreateObject("a").AddComponent<Journal>(journal);
        auto& b = e.CreateObject("b");
        b.AddComponent<Journal>(journal);
        // Switched off while the scene is still being built, b gets its creation call but no
        // enable call, and no disable call either, since it was never enabled.
        b.SetActive(false);
        e.CreateObject("c").AddComponent<Journal>(journal);
    });
    t.engine.OpenScene("Two");
    EXPECT_EQ(journal, (std::vector<std::string>{"a:create", "b:create", "c:create", "a:enable",
                                                 "c:enable"}));

    journal.clear();
    t.runner.StepFrame();
    // Starts come first in the frame, in build order, and only for active objects.
    ASSERT_GE(journal.size(), 2u);
    EXPECT_EQ(journal[0], "a:start");
    EXPECT_EQ(journal[1], "c:start");
    EXPECT_EQ(CountOf(journal, "b:start"), 0);
}

TEST(Lifecycle, PhysicsStepsFollowTheAccumulatedTime) {
    TestEngine t;
    std::vector<std::string> journal;
    t.engine.CreateObject("a").AddComponent<Journal>(journal);
    // 0.02 s steps in 1/60 s frames: 5 steps in 6 frames, never more than one per frame.
    t.runner.StepFrames(6);
    EXPECT_EQ(CountOf(journal, "a:step"), 5);
    EXPECT_EQ(CountOf(journal, "a:frame"), 6);
    t.runner.StepFrames(54);  // one second in all
    // 60 frames of 1/60 s make one second, and one second holds 50 steps of 0.02 s. The exact
    // count shows that the time left over from each frame is carried on and not dropped.
    EXPECT_EQ(CountOf(journal, "a:step"), 50);
}

TEST(Lifecycle, CloneMadeDuringStartPassStartsInThatPass) {
    struct Spawner : Behaviour {
        explicit Spawner(std::vector<std::string>& j) : journal(j) {}
        std::vector<std::string>& journal;
        void OnStart() override {
            // Instantiate runs in the middle of the start pass. The clone gets its creation and
            // enable calls first, and the running pass must then still reach it, so the pass has
            // to cope with objects added while it walks. The spawner writes nothing to the journal
            // itself, which is why the clone's entries are the first three.
            GetEngine().Instantiate(
                [this](Engine& e) -> SceneObject& {
                    auto& o = e.CreateObject("clone");
                    o.AddComponent<Journal>(journal);
                    return o;
                },
                glm::vec3(1.0f, 2.0f, 3.0f));
        }
    };
    TestEngine t;
    std::vector<std::string> journal;
    t.engine.CreateObject("spawner").AddComponent<Spawner>(journal);
    t.runner.StepFrame();
    ASSERT_GE(journal.size(), 3u);
    EXPECT_EQ(journal[0], "clone:create");
    EXPECT_EQ(journal[1], "clone:enable");
    EXPECT_EQ(journal[2], "clone:start");
}

// The start pass skips behaviours that wait on an inactive object; one switched on by a start
// call after the pass went by it still starts, at the next frame, and only once.
TEST(Lifecycle, ObjectSwitchedOnByALaterStartCallStartsAtTheNextFrame) {
    struct Switcher : Behaviour {
        Ref<SceneObject> target;
        void OnStart() override { target->SetActive(true); }
    };
    TestEngine t;
    std::vector<std::string> journal;
    // Built before the switcher, so the start pass has already gone by this object when the
    // switcher turns it on.
    auto& early = t.engine.CreateObject("early");
    early.AddComponent<Journal>(journal);
    early.SetActive(false);
    t.engine.CreateObject("switcher").AddComponent<Switcher>().target = Ref<SceneObject>(&early);
    t.runner.StepFrame();
    EXPECT_EQ(CountOf(journal, "early:start"), 0);
    t.runner.StepFrame();
    EXPECT_EQ(CountOf(journal, "early:start"), 1);
    t.runner.StepFrames(3);
    EXPECT_EQ(CountOf(journal, "early:start"), 1);
    // Five frames were stepped but only four frame calls came: in the first frame the object was
    // switched on without having started, and a behaviour gets no frame call before its start.
    EXPECT_EQ(CountOf(journal, "early:frame"), 4);
}

// Switched off, behaviours rest out of the walks. Switched on again in the middle of a walk,
// each is called in that walk only if its place is still ahead, and keeps its old place after.
TEST(Lifecycle, BehavioursSwitchedBackOnDuringAWalkKeepTheirPlaceInIt) {
    struct Switcher : Behaviour {
        std::vector<Ref<SceneObject>> targets;
        bool armed = false;
        int frameCalls = 0;
        // Acts in a single walk: the flag is cleared before the targets are switched on, so later
        // frames leave them alone. The call is counted even when unarmed, to show that changing
        // the walk from inside does not repeat or skip the switcher itself.
        void OnFrame() override {
            ++frameCalls;
            if (!armed) return;
            armed = false;
            for (auto& target : targets) target->SetActive(true);
        }
    };
    TestEngine t;
    std::vector<std::string> journal;
    auto& behind = t.engine.CreateObject("behind");
    behind.AddComponent<Journal>(journal);
    auto& switcher = t.engine.CreateObject("switcher").AddComponent<Switcher>();
    auto& ahead = t.engine.CreateObject("ahead");
    ahead.AddComponent<Journal>(journal);
    // Listed in the reverse of their creation order, so the last check of the test tells apart a
    // walk that keeps the old places from one that follows the order of switching on.
    switcher.targets = {Ref<SceneObject>(&ahead), Ref<SceneObject>(&behind)};
    t.runner.StepFrame();
    behind.SetActive(false);
    ahead.SetActive(false);
    t.runner.StepFrames(2);

    // Returns the frame calls since the last use and empties the journal, so each use covers only
    // the frames stepped in between. The bare call below throws away what the setup recorded.
    const auto frames = [&] {
        std::vector<std::string> calls;
        for (const std::string& entry : journal)
            if (entry.ends_with(":frame")) calls.push_back(entry);
        journal.clear();
        return calls;
    };
    frames();
    switcher.armed = true;
    switcher.frameCalls = 0;
    t.runner.StepFrame();
    // The walk goes behind, switcher, ahead. When the switcher acts, the place of "behind" has
    // passed and that of "ahead" is still to come, so only the latter is called in this frame.
    EXPECT_EQ(frames(), std::vector<std::string>{"ahead:frame"});
    EXPECT_EQ(switcher.frameCalls, 1);
    t.runner.StepFrame();
    EXPECT_EQ(frames(), (std::vector<std::string>{"behind:frame", "ahead:frame"}));
}

// Calling the base class's lifecycle call from an override is a common habit; the base's call
// is empty and must not cost the override its later calls.
TEST(Lifecycle, AnOverrideThatCallsTheEmptyBaseCallGetsEveryCall) {
    struct CallsBase : Behaviour {
        int steps = 0, frames = 0;
        void OnPhysicsStep() override {
            Behaviour::OnPhysicsStep();
            ++steps;
        }
        void OnFrame() override {
            Behaviour::OnFrame();
            ++frames;
        }
    };
    // Overrides one class up count as well.
    struct Derived : CallsBase {};
    TestEngine t;
    auto& own = t.engine.CreateObject("own").AddComponent<CallsBase>();
    auto& inherited = t.engine.CreateObject("inherited").AddComponent<Derived>();
    t.runner.StepFrames(3);
    // Three frames make 0.05 s, or two and a half steps of 0.02 s, hence at least 2 steps but
    // exactly 3 frame calls.
    for (const CallsBase* b : std::vector<const CallsBase*>{&own, &inherited}) {
        EXPECT_EQ(b->frames, 3);
        EXPECT_GE(b->steps, 2) << "a physics step every 0.02 s of the 0.05 s stepped";
    }
}

// Switched off across a walk, the behaviour left the frame's walk; switched on, off and on
// again before the next walk, it is back in it once.
TEST(Lifecycle, ABehaviourSwitchedOnTwiceBeforeAWalkIsCalledOnce) {
    TestEngine t;
    std::vector<std::string> journal;
    auto& object = t.engine.CreateObject("switched");
    auto& b = object.AddComponent<Journal>(journal);
    t.runner.StepFrame();
    b.SetEnabled(false);
    // This walk passes while the behaviour is off, so it really drops out before it is switched on
    // again.
    t.runner.StepFrame();
    // No walk runs between these three calls. If every switching on added the behaviour to the
    // walk anew, it would be called twice in the next frame.
    b.SetEnabled(true);
    b.SetEnabled(false);
    b.SetEnabled(true);
    journal.clear();
    t.runner.StepFrame();
    EXPECT_EQ(CountOf(journal, "switched:frame"), 1);
}

TEST(Lifecycle, NoCallsBeforeFirstStartAndNoneWhileInactive) {
    TestEngine t;
    std::vector<std::string> journal;
    auto& parent = t.engine.CreateObject("parent");
    auto& child = t.engine.CreateObject("child", &parent);
    child.AddComponent<Journal>(journal);
    // The child itself stays switched on, but an inactive parent makes it inactive in the
    // hierarchy, so it gets its disable call. The three frames that follow add nothing, not even a
    // start.
    parent.SetActive(false);
    t.runner.StepFrames(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"child:create", "child:enable", "child:disable"}));

    journal.clear();
    parent.SetActive(true);
    t.runner.StepFrame();
    // The enable call comes from switching the parent on, and the start that was held back follows
    // in the next frame.
    EXPECT_EQ(journal.front(), "child:enable");
    EXPECT_EQ(journal[1], "child:start");
}

TEST(Lifecycle, DestructionWaitsForTheEndOfTheFrame) {
    struct Destroyer : Behaviour {
        Ref<SceneObject> victim;
        bool answeredAfterDestroy = false;
        void OnFrame() override {
            // After the destruction the reference reads as empty, so later frames must stop here
            // before it is followed.
            if (!victim) return;
            GetEngine().Destroy(*victim);
            // Read right after Destroy: the object is only queued, so the reference still holds,
            // the name can be read and DestroyQueued answers true.
            answeredAfterDestroy = victim && victim->Name() == "victim" && victim->DestroyQueued();
        }
    };
    TestEngine t;
    std::vector<std::string> journal;
    auto& victim = t.engine.CreateObject("victim");
    victim.AddComponent<Journal>(journal);
    t.engine.CreateObject("child", &victim).AddComponent<Journal>(journal);
    auto& destroyer = t.engine.CreateObject("destroyer").AddComponent<Destroyer>();
    destroyer.victim = &victim;
    Ref<SceneObject> held = &victim;
    Ref<Journal> heldJournal = victim.GetComponent<Journal>();

    t.runner.StepFrame();
    EXPECT_TRUE(destroyer.answeredAfterDestroy);
    // The destruction has happened by the end of the step. References to the object and to its
    // component both turn empty without being reset, and an emptied one equals one that was never
    // set.
    EXPECT_TRUE(held == nullptr);
    EXPECT_TRUE(heldJournal == nullptr);
    EXPECT_TRUE(held == Ref<SceneObject>());
    EXPECT_EQ(CountOf(journal, "victim:destroy"), 1);
    EXPECT_EQ(CountOf(journal, "child:destroy"), 1);
    // The child went with its parent, which leaves only the destroyer.
    EXPECT_EQ(t.engine.ObjectCount(), 1u);
}

TEST(Lifecycle, FirstActiveObjectOfTypeSkipsInactiveOnesAndInactiveParents) {
    struct Marker : Behaviour {};
    TestEngine t;
    // Both kinds of hidden marker are created before the visible one, so a search that ignored
    // activity would meet them first. One is switched off itself, the other only sits under a
    // parent that is.
    auto& hidden = t.engine.CreateObject("hidden");
    hidden.AddComponent<Marker>();
    hidden.SetActive(false);
    auto& closedParent = t.engine.CreateObject("closed");
    auto& underClosed = t.engine.CreateObject("under closed", &closedParent);
    underClosed.AddComponent<Marker>();
    closedParent.SetActive(false);
    auto& visible = t.engine.CreateObject("visible");
    visible.AddComponent<Marker>();

    auto* found = t.engine.FindFirstObjectOfType<Marker>();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetObject().Name(), "visible");
    EXPECT_EQ(t.engine.FindObjectsOfType<Marker>().size(), 1u);
    visible.SetActive(false);
    EXPECT_EQ(t.engine.FindFirstObjectOfType<Marker>(), nullptr);
}

TEST(Lifecycle, WorldPositionFollowsParents) {
    TestEngine t;
    auto& parent = t.engine.CreateObject("parent");
    parent.GetTransform().SetLocalPosition({10.0f, 0.0f, 0.0f});
    parent.GetTransform().SetLocalScale({2.0f, 2.0f, 2.0f});
    auto& child = t.engine.CreateObject("child", &parent);
    child.GetTransform().SetLocalPosition({1.0f, 1.0f, 0.0f});
    // The parent's scale applies before its position: 10 + 2 * 1 = 12 on x and 0 + 2 * 1 = 2 on y.
    // Setting a world position undoes the same steps, (14 - 10) / 2 = 2.
    EXPECT_EQ(child.GetTransform().WorldPosition(), glm::vec3(12.0f, 2.0f, 0.0f));
    child.GetTransform().SetWorldPosition({14.0f, 0.0f, 0.0f});
    EXPECT_EQ(child.GetTransform().LocalPosition(), glm::vec3(2.0f, 0.0f, 0.0f));
}

namespace {

// The plain answer the engine is compared with: the object and all its ancestors must be switched
// on themselves. It looks at each level's own switch and not at ActiveInHierarchy, which is what
// is being tested.
bool UnderActiveParents(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->Parent())
        if (!o->ActiveSelf()) return false;
    return true;
}

// True for the root itself as well, and false for a null candidate, so a move to the top level is
// never held back.
bool InSubtreeOf(const SceneObject& root, const SceneObject* candidate) {
    for (const SceneObject* o = candidate; o; o = o->Parent())
        if (o == &root) return true;
    return false;
}

// Counts its frame calls.
struct FrameCounter : Behaviour {
    int frames = 0;
    void OnFrame() override { ++frames; }
};

}  // namespace

// Objects switched on and off and moved between parents at random, as a long session does:
// every object answers "active in the hierarchy" as a walk up its parents would, and exactly
// the behaviours of active objects take their frame calls.
TEST(Lifecycle, ActiveInHierarchyFollowsEverySwitchAndMove) {
    TestEngine t;
    engine::Random random(3);
    std::vector<SceneObject*> objects;
    std::vector<FrameCounter*> counters;
    for (int i = 0; i < 12; ++i) {
        // The first object is a root and each later one hangs under one already made. At this
        // point the list holds indices 0 to i - 1, so the upper bound of Range has to be
        // exclusive.
        SceneObject* parent = i == 0 ? nullptr : objects[static_cast<size_t>(random.Range(0, i))];
        objects.push_back(&t.engine.CreateObject("o" + std::to_string(i), parent));
        counters.push_back(&objects.back()->AddComponent<FrameCounter>());
    }
    // Every object is still active here, so all of them start in this frame and the counts below
    // are not disturbed by first starts.
    t.runner.StepFrame();
    for (int move = 0; move < 400; ++move) {
        SceneObject& object = *objects[static_cast<size_t>(random.Range(0, 12))];
        // One outcome of three moves the object; the other two flip its own switch. Of the moves,
        // one outcome of four makes it a root.
        if (random.Range(0, 3) == 0) {
            SceneObject* parent = objects[static_cast<size_t>(random.Range(0, 12))];
            if (random.Range(0, 4) == 0) parent = nullptr;
            // An object moved under itself or one of its descendants would close a loop, and the
            // walks up the parents would never end.
            if (!InSubtreeOf(object, parent)) object.SetParent(parent);
        } else {
            object.SetActive(!object.ActiveSelf());
        }
        std::vector<int> before;
        for (const FrameCounter* c : counters) before.push_back(c->frames);
        t.runner.StepFrame();
        for (size_t i = 0; i < objects.size(); ++i) {
            const bool active = UnderActiveParents(*objects[i]);
            ASSERT_EQ(objects[i]->ActiveInHierarchy(), active)
                << objects[i]->Name() << " after move " << move;
            // The difference over one frame must be exactly 1 or 0, which catches a behaviour
            // called twice as well as one left out or wrongly kept.
            ASSERT_EQ(counters[i]->frames - before[i], active ? 1 : 0) << objects[i]->Name();
        }
    }
}
