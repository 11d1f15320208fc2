/*
 * Tests the services around the engine: seeded random numbers, key input, log sinks and frame
 * hooks. Most tests run inside one TestEngine and step a frame to see when an effect becomes
 * visible. The abrupt-end tests differ: they run a whole engine in a child process that dies, and
 * then read the log file it left behind.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "SaveFolder.h"
#include "TestEngine.h"
#include "platform/core/Random.h"

TEST(Random, SameSeedSameSequenceAndRangesHold) {
    engine::Random a(42), b(42);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        // Both generators have to be drawn from in the same order, an int and then a float, or
        // their sequences drift apart.
        const int x = a.Range(0, 5);
        EXPECT_EQ(x, b.Range(0, 5));
        EXPECT_GE(x, 0);
        EXPECT_LT(x, 5);
        seen.insert(x);
        const float f = a.Range(-20.0f, -15.0f);
        EXPECT_EQ(f, b.Range(-20.0f, -15.0f));
        // The float range may reach its upper end, whereas the int range above stops short of it.
        EXPECT_GE(f, -20.0f);
        EXPECT_LE(f, -15.0f);
    }
    EXPECT_EQ(seen.size(), 5u);
    // An empty range gives its lower bound.
    EXPECT_EQ(a.Range(3, 3), 3);
}

TEST(Input, KeyDownHoldsForExactlyOneFrame) {
    TestEngine t;
    t.engine.GetInput().QueueKeyDown(engine::Key::Space);
    // A queued key shows only after the next frame begins, so it is not down yet.
    EXPECT_FALSE(t.engine.GetInput().GetKeyDown(engine::Key::Space));
    t.runner.StepFrame();
    EXPECT_TRUE(t.engine.GetInput().GetKeyDown(engine::Key::Space));
    t.runner.StepFrame();
    EXPECT_FALSE(t.engine.GetInput().GetKeyDown(engine::Key::Space));
}

TEST(Log, CaptureAndFileSinksReceiveLinesVerbatim) {
    TestEngine t;
    const SaveFolder folder;
    const std::string path = (folder.Root() / "log.txt").string();
    // Added beside the capturing sink, so one Write has to reach both.
    t.engine.GetLog().AddSink(std::make_unique<engine::FileLogSink>(path));
    t.engine.GetLog().Write("ball stuck");
    EXPECT_EQ(t.log.Lines(), std::vector<std::string>{"ball stuck"});
    t.runner.StepFrame();  // the file gets the frame's lines as the frame ends
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "ball stuck");
}

namespace {

// A way for the game to end without unwinding to the log's owner.
struct AbruptEnd {
    // Used as the test's name suffix, so it may hold only letters, digits and underscores.
    const char* name;
    void (*end)();
    bool aborts;
};

void UseAnEmptyReference() { (void)engine::Ref<engine::SceneObject>()->Name(); }
void Terminate() { std::terminate(); }
// std::exit does not destroy local objects, so the TestEngine in run is not torn down on this
// path.
void Exit() { std::exit(3); }

class LogAtAnAbruptEnd : public ::testing::TestWithParam<AbruptEnd> {};

}  // namespace

TEST_P(LogAtAnAbruptEnd, KeepsTheLinesWrittenBeforeIt) {
    const SaveFolder folder;
    const std::string path = (folder.Root() / "log.txt").string();
    // The engine lives inside the lambda so that it exists only in the child process. The file is
    // the way its lines get back to the test.
    auto run = [&] {
        TestEngine t;
        t.engine.GetLog().AddSink(std::make_unique<engine::FileLogSink>(path));
        // Stepped before the writes, so no frame end comes after them to put the lines into the
        // file.
        t.runner.StepFrame();
        t.engine.GetLog().Write("ball stuck");
        t.engine.GetLog().Write("[race] no spawn point left for ball 3");
        GetParam().end();
    };
    if (GetParam().aborts) {
        EXPECT_EXIT(run(), ::testing::KilledBySignal(SIGABRT), "");
    } else {
        EXPECT_EXIT(run(), ::testing::ExitedWithCode(3), "");
    }
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    EXPECT_EQ(lines,
              (std::vector<std::string>{"ball stuck", "[race] no spawn point left for ball 3"}));
}

INSTANTIATE_TEST_SUITE_P(Log, LogAtAnAbruptEnd,
                         ::testing::Values(AbruptEnd{"EmptyReference", UseAnEmptyReference, true},
                                           AbruptEnd{"Terminate", Terminate, true},
                                           AbruptEnd{"Exit", Exit, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FrameHooks, AHookThatChangesTheHooksKeepsTheStageInStep) {
    TestEngine t;
    std::vector<std::string> ran;
    // Both ids are declared ahead of the hooks because the first hook captures them by reference
    // and reads them later, when they have been assigned.
    int second = 0;
    int first = 0;
    first = t.engine.AddFrameHook(engine::FrameStage::Input, [&] {
        ran.push_back("first");
        // Removes itself and the next hook of its stage, and adds one to that stage.
        t.engine.RemoveFrameHook(first);
        t.engine.RemoveFrameHook(second);
        t.engine.AddFrameHook(engine::FrameStage::Input, [&] { ran.push_back("added"); });
    });
    second = t.engine.AddFrameHook(engine::FrameStage::Input, [&] { ran.push_back("second"); });
    t.engine.AddFrameHook(engine::FrameStage::Tweens, [&] { ran.push_back("tweens"); });

    // Removing two entries while the Input stage is running must not make it skip or repeat the
    // stages that follow, hence "tweens".
    t.runner.StepFrame();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "tweens"}))
        << "a removed hook is skipped, an added one waits for the next frame";
    ran.clear();
    t.runner.StepFrame();
    // The new hook runs before "tweens" although it was added later: the stage decides first.
    EXPECT_EQ(ran, (std::vector<std::string>{"added", "tweens"}));
}
