/*
 * Plays whole bot-driven races and checks the JSON document that StandingsFile keeps on disk while
 * they run. The path given to Open is the meeting point: the engine side writes there, and the
 * checks read the text back, from a second thread in one test and between frames in another. The
 * object Open returns stays in scope for the whole race loop, and nothing else in the tests asks
 * for a write.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>

#include "BotGame.h"
#include "FileText.h"
#include "RacingBalls.h"
#include "app/StandingsFile.h"
#include "race/Ball.h"
#include "race/Lava.h"

// Streaming software reads the file whenever it likes; every read must be a whole document.
TEST(StandingsFile, AReaderPollingTheFileDuringRacesAlwaysReadsAWholeDocument) {
    SaveFolder saves;
    const std::filesystem::path file = saves.Root() / "standings.json";
    BotGame play(saves, BotPolicy::Idle, 3);
    auto standings = StandingsFile::Open(play.game.engine, file);
    ASSERT_TRUE(standings) << standings.ErrorMessage();

    // Atomic because the main thread clears it while the reader thread polls it; a plain bool
    // would be a data race.
    std::atomic<bool> racing{true};
    // The counters and the set belong to the reader thread until join, so they need no lock, and
    // the main thread may look at them only after it.
    int reads = 0, unreadable = 0;
    std::set<std::string> seen;
    std::thread reader([&] {
        while (racing) {
            const std::string text = FileText(file);
            ++reads;
            // accept returns false for malformed or empty text instead of throwing, so a torn read
            // is counted and does not end the thread with an exception.
            if (!nlohmann::json::accept(text)) {
                ++unreadable;
            } else {
                seen.insert(text);
            }
        }
    });
    while (play.bot.RacesPlayed() < 10 && play.game.engine.Time().Seconds() < 3000.0) play.Frame();
    // The loop above also stops at 3000 s of game time, so a race that never ends shows up as a
    // wrong count. The flag has to be cleared before join, or the reader would never leave its
    // loop.
    racing = false;
    reader.join();

    EXPECT_EQ(play.bot.RacesPlayed(), 10);
    EXPECT_EQ(unreadable, 0) << "of " << reads << " reads";
    // The reader saw the standings change as the races went.
    EXPECT_GT(seen.size(), 20u);
}

TEST(StandingsFile, RanksEveryBallBestFirstWithWhetherItFinishedOrIsOut) {
    SaveFolder saves;
    const std::filesystem::path file = saves.Root() / "standings.json";
    BotGame play(saves, BotPolicy::Idle, 1);
    TestGame& game = play.game;
    auto standings = StandingsFile::Open(game.engine, file);
    ASSERT_TRUE(standings) << standings.ErrorMessage();
    // Open writes a document before any race has begun. Comparing parsed values leaves key order
    // and spacing free.
    EXPECT_EQ(nlohmann::json::parse(FileText(file)),
              nlohmann::json::parse(R"({"format":"ballrace standings","version":1,"race":0,
                                        "running":false,"standings":[]})"));

    engine::SceneObject& lavaObject = game.engine.CreateObject("TestLava");
    Lava& lava = lavaObject.AddComponent<Lava>();
    // The reference is used many frames later, so the object has to outlive any scene load in
    // between.
    game.engine.KeepAcrossLoads(lavaObject);
    int64_t start = -1;
    bool checkedMidRace = false;
    while (play.bot.RacesPlayed() < 1 && game.engine.Time().Seconds() < 600.0) {
        const int starts = game.log.CountStartingWith("TrackIndexes: ");
        play.Frame();
        const int64_t now = game.engine.Time().Ticks();
        // A new "TrackIndexes: " line during the frame marks a race start, and its tick is the
        // base for the wait below.
        if (game.log.CountStartingWith("TrackIndexes: ") > starts) start = now;
        if (start < 0 || now < start + kReleaseTicks + 60) continue;
        // Ball 1 falls into lava once the race is under way.
        if (Ball* second = RacingBall(game.engine, 1); second && !checkedMidRace) {
            lava.BallCollided(second->GetObject());
            // No frame runs between the collision and this read, so the new state must already be
            // on disk when BallCollided returns.
            const nlohmann::json midRace = nlohmann::json::parse(FileText(file));
            EXPECT_EQ(midRace["race"], 1);
            EXPECT_EQ(midRace["running"], true);
            EXPECT_EQ(midRace["standings"][0]["ball"], 0);
            EXPECT_EQ(midRace["standings"][0]["state"], "racing");
            EXPECT_EQ(midRace["standings"][1]["state"], "out");
            checkedMidRace = true;
        }
    }
    // Fails if the loop timed out before the mid-race checks ever ran.
    ASSERT_TRUE(checkedMidRace);
    const nlohmann::json last = nlohmann::json::parse(FileText(file));
    EXPECT_EQ(last["running"], false);
    // Must stop here on a wrong size: indexing a const JSON array past its end is undefined.
    ASSERT_EQ(last["standings"].size(), 2u);
    const nlohmann::json& winner = last["standings"][0];
    const nlohmann::json& out = last["standings"][1];
    EXPECT_EQ(winner["rank"], 1);
    EXPECT_EQ(winner["ball"], 0);
    EXPECT_EQ(winner["name"], "Ball0");
    EXPECT_EQ(winner["state"], "finished");
    EXPECT_GE(winner["progress"].get<double>(), 0.0);
    EXPECT_EQ(out["rank"], 2);
    EXPECT_EQ(out["ball"], 1);
    EXPECT_EQ(out["state"], "out");
    // A ball that is out reports a fixed progress, below the finisher's, which is at least 0.
    EXPECT_EQ(out["progress"], -1000);
}

TEST(StandingsFile, AFileThatCannotBeWrittenIsOneLineAtTheStart) {
    SaveFolder saves;
    TestGame game(saves);
    const auto standings = StandingsFile::Open(game.engine, saves.Root() / "no-folder" / "s.json");
    ASSERT_FALSE(standings);
    EXPECT_NE(standings.ErrorMessage().find("no-folder/s.json"), std::string::npos)
        << standings.ErrorMessage();
}
