/*
 * Drives a preference store through engine frames and checks when its changes become visible in
 * the SQLite file: held while a frame runs, written together at its end, written at once between
 * frames. The fixture puts work inside a frame through a hook on the Tweens stage, and a second
 * raw connection reads the file, so a test can compare what the store answers with what is on
 * disk. The last two tests cut a frame short, by destroying the commit object or by killing the
 * process.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "OtherSqliteProgram.h"
#include "RawDatabase.h"
#include "TempStorage.h"
#include "TestEngine.h"
#include "platform/storage/PreferenceFrameCommit.h"
#include "platform/storage/PreferenceStore.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Reads through a connection of its own, so it sees only what has been committed. A key without a
// row gives nullopt, and an integer comes back as its text, 100 as "100". The key is pasted into
// the SQL as it is, so it must not contain a quote.
std::optional<std::string> OnDisk(RawDatabase& file, const std::string& key) {
    return file.Text("SELECT value FROM preferences WHERE key = '" + key + "'");
}

// A store whose changes of each frame reach its file at the frame's end, and a frame that runs
// the test's own work in its middle (between the frame calls and the end of the frame).
class FrameCommit : public ::testing::Test {
protected:
    // The hook lives for one frame only: left in place, it would run again in the next RunFrame.
    // That also lets the work capture the test's locals by reference.
    void RunFrame(std::function<void()> middle) {
        const int hook = t.engine.AddFrameHook(engine::FrameStage::Tweens, std::move(middle));
        t.runner.StepFrame();
        t.engine.RemoveFrameHook(hook);
    }

    // The order of the members matters. prefs and file are built from temp, and commit uses both
    // the engine and the store, so it is declared last and destroyed first.
    TempStorage temp;
    storage::PreferenceStore& prefs = temp.Preferences();
    fs::path file = temp.Root() / storage::PreferenceStore::kFileName;
    TestEngine t;
    storage::PreferenceFrameCommit commit{t.engine, prefs};
};

TEST_F(FrameCommit, TheSetsOfOneFrameReachTheFileTogetherAtItsEnd) {
    RawDatabase disk(file);
    RunFrame([&] {
        for (int ball = 1; ball <= 100; ++ball) {
            EXPECT_TRUE(prefs.SetString("IncrementalSave", "{\"money\":" + std::to_string(ball)));
            prefs.SetInt("BallCount", ball);
        }
        // The frame sees its own sets at once; the file sees none of them yet.
        EXPECT_EQ(prefs.GetInt("BallCount"), 100);
        EXPECT_EQ(prefs.GetString("IncrementalSave"), "{\"money\":100");
        EXPECT_TRUE(prefs.HasKey("BallCount"));
        // Neither key was ever written before, so a set that slipped through early would show as a
        // row here.
        EXPECT_EQ(OnDisk(disk, "BallCount"), std::nullopt);
        EXPECT_EQ(OnDisk(disk, "IncrementalSave"), std::nullopt);
    });
    EXPECT_EQ(OnDisk(disk, "BallCount"), "100");
    EXPECT_EQ(OnDisk(disk, "IncrementalSave"), "{\"money\":100");
    EXPECT_TRUE(temp.Capture().Lines().empty());
}

TEST_F(FrameCommit, BetweenFramesASetIsWrittenAtOnce) {
    RawDatabase disk(file);
    RunFrame([&] { prefs.SetInt("TrackDataSave", 1); });
    // The frame before this one has opened and closed a hold, so a hold that outlived its frame
    // would keep this 2 out of the file.
    EXPECT_TRUE(prefs.SetInt("TrackDataSave", 2));
    EXPECT_TRUE(prefs.DeleteKey("BallCount"));
    EXPECT_EQ(OnDisk(disk, "TrackDataSave"), "2");
}

TEST_F(FrameCommit, AValueSetAsideInAFrameLeavesTheFileWithTheRestOfTheFrame) {
    RawDatabase disk(file);
    // Planted behind the store's back: a text under a key that the game reads as an integer.
    ASSERT_EQ(disk.Run("INSERT INTO preferences VALUES ('BallCount', 'three')"), "ok");
    RunFrame([&] {
        // The read itself makes a change: it moves 'three' to BallCount.unreadable and answers
        // with the default 2. Inside a frame that move is held like a set, so the store shows the
        // new place while the file still shows the old one.
        EXPECT_EQ(prefs.GetInt("BallCount", 2), 2);
        EXPECT_EQ(prefs.GetString("BallCount.unreadable"), "three");
        EXPECT_EQ(OnDisk(disk, "BallCount"), "three");
        EXPECT_EQ(OnDisk(disk, "BallCount.unreadable"), std::nullopt);
    });
    EXPECT_EQ(OnDisk(disk, "BallCount"), std::nullopt);
    EXPECT_EQ(OnDisk(disk, "BallCount.unreadable"), "three");
    // The move is reported when the read makes it, and not a second time when the frame commits.
    EXPECT_EQ(temp.Capture().CountStartingWith("[storage] BallCount "), 1);
}

TEST_F(FrameCommit, AFrameWhoseCommitIsRefusedKeepsItsSetsForALaterFrame) {
    OtherSqliteProgram other(file);
    // No frame is running, so 2 goes straight to the file. The refused 3 below is then a change to
    // an existing row.
    prefs.SetInt("BallCount", 2);
    // BEGIN IMMEDIATE takes SQLite's write lock without writing anything, so the commit at the end
    // of the next frame is refused.
    ASSERT_EQ(other.Run("BEGIN IMMEDIATE"), "ok");
    RunFrame([&] { prefs.SetInt("BallCount", 3); });
    EXPECT_EQ(temp.Capture().CountStartingWith("[storage] cannot write BallCount "), 1);
    // A held set answers for the file's last write, which failed.
    RunFrame([&] { EXPECT_FALSE(prefs.SetInt("TrackDataSave", 1)); });
    EXPECT_EQ(prefs.GetInt("BallCount"), 3);
    ASSERT_EQ(other.Run("ROLLBACK"), "ok");
    other.End();

    // This commit carries what both refused frames left: BallCount 3 from the first, and
    // TrackDataSave, whose waiting 1 has been replaced by 2.
    RunFrame([&] { prefs.SetInt("TrackDataSave", 2); });
    RawDatabase disk(file);
    EXPECT_EQ(OnDisk(disk, "BallCount"), "3");
    EXPECT_EQ(OnDisk(disk, "TrackDataSave"), "2");
    EXPECT_THAT(temp.Capture().Lines().back(), HasSubstr("takes writes again"));
}

TEST(FrameCommitEnd, GoingAwayInTheMiddleOfAFrameWritesWhatTheFrameHeld) {
    TempStorage temp;
    TestEngine t;
    RawDatabase disk(temp.Root() / storage::PreferenceStore::kFileName);
    // Held by pointer so that the hook can destroy it while a frame is running.
    auto commit = std::make_unique<storage::PreferenceFrameCommit>(t.engine, temp.Preferences());
    t.engine.AddFrameHook(engine::FrameStage::Tweens, [&] {
        // The hook stays registered and runs again in the second frame, when the commit object is
        // already gone.
        if (!commit) return;
        temp.Preferences().SetInt("BallCount", 5);
        // Destruction commits the held 5 and also ends the hold, which is why the 6 set next
        // reaches the file without waiting for the frame's end.
        commit.reset();
        EXPECT_EQ(OnDisk(disk, "BallCount"), "5");
        temp.Preferences().SetInt("BallCount", 6);
        EXPECT_EQ(OnDisk(disk, "BallCount"), "6");
    });
    // The second frame would run into any callback the destroyed object had left in the engine.
    t.runner.StepFrames(2);
}

// A game killed in the middle of a frame comes back with the file as the last frame left it:
// every set of that frame, none of the one it was killed in.
TEST(FrameCommitKill, AKillInTheMiddleOfAFrameLeavesTheStateOfTheLastFrameEnd) {
    TempStorage temp;
    const fs::path file = temp.Root() / "killed.sqlite";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child opens its store after the fork, because an SQLite connection must not be
        // carried across one.
        TestEngine t;
        storage::PreferenceStore prefs(file, t.engine.GetLog());
        storage::PreferenceFrameCommit commit(t.engine, prefs);
        int frame = 0;
        t.engine.AddFrameHook(engine::FrameStage::Tweens, [&] {
            ++frame;
            for (int ball = 0; ball < 50; ++ball)
                prefs.SetString("IncrementalSave",
                                std::to_string(frame) + "/" + std::to_string(ball));
            prefs.SetInt("Frame", frame);
            prefs.SetInt("Ball" + std::to_string(frame), frame);
            // Frame 3 has made its sets but not reached its end. SIGKILL cannot be caught, so no
            // destructor gets a chance to write them.
            if (frame == 3) raise(SIGKILL);
        });
        t.runner.StepFrames(3);
        // Reached only if the kill did not happen. _exit keeps the child from running on into the
        // parent's tests, and the WIFSIGNALED check then fails.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    storage::PreferenceStore prefs(file, temp.Log());
    // Frame 2 was the last to end: its final round left "2/49", and Ball1 and Ball2 were committed
    // by their own frames. Ball3 belongs to the frame that was killed.
    EXPECT_EQ(prefs.GetInt("Frame"), 2);
    EXPECT_EQ(prefs.GetString("IncrementalSave"), "2/49");
    EXPECT_EQ(prefs.GetInt("Ball1"), 1);
    EXPECT_EQ(prefs.GetInt("Ball2"), 2);
    EXPECT_FALSE(prefs.HasKey("Ball3"));
    EXPECT_TRUE(temp.Capture().Lines().empty());
}

}  // namespace
