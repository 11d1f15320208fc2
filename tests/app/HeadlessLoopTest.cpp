#include <gtest/gtest.h>

#include <csignal>
#include <sstream>
#include <string>
#include <vector>

#include "BotGame.h"
#include "app/HeadlessLoop.h"
#include "app/ProgressLine.h"
#include "app/StopSignal.h"
#include "economy/IncrementalHolder.h"
#include "platform/storage/Json.h"
#include "platform/storage/Saves.h"

namespace {

std::vector<std::string> LogOfARun(uint64_t seed, int races) {
    SaveFolder saves;
    BotGame play(saves, BotPolicy::Full, seed);
    HeadlessLoop loop(play.game.engine, {.races = races}, &play.bot);
    const StopSignal stop;
    const HeadlessLoop::Result result = loop.Run(stop);
    EXPECT_EQ(result.outcome, HeadlessLoop::Outcome::RacesPlayed);
    return play.game.log.Lines();
}

}  // namespace

TEST(HeadlessLoop, PlaysTheRacesAskedForAndEndsWithCodeZero) {
    SaveFolder saves;
    BotGame play(saves, BotPolicy::Idle);
    HeadlessLoop loop(play.game.engine, {.races = 2}, &play.bot);
    const StopSignal stop;
    const HeadlessLoop::Result result = loop.Run(stop);
    EXPECT_EQ(result.outcome, HeadlessLoop::Outcome::RacesPlayed);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.racesPlayed, 2);
    // It stops at the second next click: no third race was started.
    EXPECT_EQ(play.game.log.CountStartingWith("TrackIndexes: "), 2);
    EXPECT_TRUE(play.game.Panels().startButton->GetObject().ActiveSelf());
}

TEST(HeadlessLoop, ABotThatGivesUpEndsTheRunWithItsOwnCode) {
    SaveFolder saves;
    BotGame play(saves, BotPolicy::Idle);
    play.game.Launch();
    play.game.Panels().startButton->SetClickable(false);
    HeadlessLoop loop(play.game.engine, {.races = 1}, &play.bot);
    const StopSignal stop;
    const HeadlessLoop::Result result = loop.Run(stop);
    EXPECT_EQ(result.outcome, HeadlessLoop::Outcome::BotGaveUp);
    EXPECT_EQ(result.exitCode, HeadlessLoop::kBotGaveUpExitCode);
    EXPECT_EQ(result.racesPlayed, 0);
    EXPECT_EQ(play.game.log.CountStartingWith("[bot] "), 1);
}

TEST(HeadlessLoop, AStopSignalEndsTheRunAtTheEndOfAFrameWithTheSavesOnDisk) {
    SaveFolder saves;
    BotGame play(saves, BotPolicy::Full);
    HeadlessLoop firstRace(play.game.engine, {.races = 2}, &play.bot);
    const StopSignal stop;
    ASSERT_EQ(firstRace.Run(stop).outcome, HeadlessLoop::Outcome::RacesPlayed);

    // Without a race count the loop runs until stopped; the signal comes between frames here,
    // as it may at any time, and the loop still ends the frame it is in.
    HeadlessLoop untilStopped(play.game.engine, {}, &play.bot);
    const int64_t frameBefore = play.game.engine.Time().FrameCount();
    std::raise(SIGTERM);
    const HeadlessLoop::Result result = untilStopped.Run(stop);
    EXPECT_EQ(result.outcome, HeadlessLoop::Outcome::Stopped);
    EXPECT_EQ(result.exitCode, 128 + SIGTERM);
    EXPECT_EQ(play.game.engine.Time().FrameCount(), frameBefore + 1);

    // What another process finds in the save folder now is what the game holds.
    engine::Log readerLog;
    auto reader = storage::Saves::Open(saves.Root(), readerLog);
    ASSERT_TRUE(reader);
    IncrementalHolder::IncrementalSaveObject stored;
    const auto read = storage::FromJsonOverwrite(
        (*reader)->preferences.GetString(IncrementalHolder::kSaveKey, ""), stored);
    ASSERT_TRUE(read && read->empty());
    EXPECT_EQ(stored.money, play.game.Holder().Money());
    EXPECT_EQ(stored.incrementalDatas.at(0).currentLevel,
              play.game.Holder().incrementalDatas.at(0).currentLevel);
}

TEST(HeadlessLoop, TheSameSeedOnAFreshFolderWritesTheSameLogByteForByte) {
    const std::vector<std::string> first = LogOfARun(5, 3);
    EXPECT_EQ(LogOfARun(5, 3), first);
    // A whole run was logged: three race starts and no engine line naming a memory address.
    int starts = 0;
    for (const std::string& line : first) {
        starts += line.starts_with("TrackIndexes: ");
        EXPECT_EQ(line.find("0x"), std::string::npos) << line;
    }
    EXPECT_EQ(starts, 3);
}

TEST(ProgressLine, RewritesOneLineInPlaceAndWipesItAtTheEnd) {
    std::ostringstream out;
    {
        ProgressLine line(out);
        line.Show(12, 20, 34.56, PlayerStanding{1234, 1480});
        const std::string longer = "races 12/20  34.6 races/s  money 1234  rank #1480";
        EXPECT_EQ(out.str(), "\r" + longer);
        out.str("");
        line.Show(13, std::nullopt, 3.0, std::nullopt);
        // The shorter line covers the rest of the longer one with spaces.
        const std::string shorter = "races 13  3.0 races/s";
        EXPECT_EQ(out.str(), "\r" + shorter + std::string(longer.size() - shorter.size(), ' '));
        out.str("");
        line.Clear();
        EXPECT_EQ(out.str(), "\r" + std::string(shorter.size(), ' ') + "\r");
        out.str("");
    }
    // Nothing left to wipe when it goes.
    EXPECT_EQ(out.str(), "");
}
