// Saves happen on the main thread between frames, so each must cost well under a frame:
// a 1 KB preference set under 30 us, and writing or reading the money holder's save (three
// upgrade records) under 20 us each. A set that meets another program's write transaction
// gives up in a few milliseconds (under 10 ms), never a whole frame. Compare the medians.
// A damaged save is read at a scene's start and must not stall it: reading grows near linearly
// with the members of the text (n log n), so the most a save may hold, eighty thousand members
// in under a megabyte, reads in tens of milliseconds.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/BotPlayer.h"
#include "app/Game.h"
#include "contentreader/GameContent.h"
#include "economy/IncrementalData.h"
#include "economy/IncrementalHolder.h"
#include "platform/core/HeadlessRunner.h"
#include "platform/core/Log.h"
#include "platform/storage/Json.h"
#include "platform/storage/PreferenceStore.h"
#include "support/OtherSqliteProgram.h"
#include "support/SaveFolder.h"

namespace {

IncrementalHolder::IncrementalSaveObject MoneySave() {
    auto upgrade = [](const char* name, int32_t level, float cost, float revenue) {
        IncrementalData data;
        data.incrementalName = name;
        data.initialCost = cost;
        data.constIncreaseAmount = 12.5f;
        data.initialRevenue = revenue;
        data.initialProductivity = 7.5f;
        data.currentLevel = level;
        data.Increment();
        return data;
    };
    return {123456,
            {upgrade("Track", 3, 100.0f, 1.0f), upgrade("Ball", 5, 250.0f, 1.0f),
             upgrade("Earnings", 11, 80.0f, 2.9f)}};
}

void PreferenceSetOfOneKilobyte(benchmark::State& state) {
    const SaveFolder root;
    engine::Log log;
    storage::PreferenceStore prefs(root.Root() / storage::PreferenceStore::kFileName, log);
    // Two values in turn: a set of what the file already holds writes nothing.
    const std::string values[] = {std::string(1024, 'x'), std::string(1024, 'y')};
    size_t set = 0;
    for (auto _ : state) prefs.SetString("IncrementalSave", values[++set % 2]);
}
BENCHMARK(PreferenceSetOfOneKilobyte)->Repetitions(10)->ReportAggregatesOnly(true)->UseRealTime();

// The saves of a race start at 1,000 balls: the money holder's save once per spawned ball and
// the ball count, each set committed on its own (range 0) against the frame's sets held and
// committed together at the frame's end, as the game does (range 1).
void PreferenceSetsOfASpawnFrame(benchmark::State& state) {
    constexpr int kBalls = 1000;
    const bool held = state.range(0) == 1;
    const SaveFolder root;
    engine::Log log;
    storage::PreferenceStore prefs(root.Root() / storage::PreferenceStore::kFileName, log);
    // The money grows with every ball paid for, so each save differs from the one before, and
    // from those of the race before (a set of what the file holds writes nothing).
    std::vector<std::string> saves;
    IncrementalHolder::IncrementalSaveObject money = MoneySave();
    for (int save = 0; save < 2 * kBalls; ++save) {
        money.money += 1;
        saves.push_back(storage::ToJson(money));
    }
    int race = 0;
    for (auto _ : state) {
        const int first = race++ % 2 * kBalls;
        if (held) prefs.HoldChanges();
        for (int ball = 0; ball < kBalls; ++ball)
            prefs.SetString("IncrementalSave", saves[first + ball]);
        prefs.SetInt("BallCount", kBalls + race % 2);
        if (held && !prefs.CommitHeldChanges()) state.SkipWithError("the frame was not written");
    }
}
BENCHMARK(PreferenceSetsOfASpawnFrame)
    ->Arg(0)
    ->Arg(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// What one frame changed in the store, as text.
using FrameChanges = std::vector<std::pair<std::string, std::string>>;

// The changes of each frame of the shipped game's second race (the first comes with the
// opening of the scenes), from the start button to the next one, as the bot plays it: the
// frames that changed nothing are left out.
std::vector<FrameChanges> ChangesOfARace() {
    const storage::Result<GameContent> content = LoadGameContent(BALLRACE_CONTENT_DIR);
    if (!content) return {};
    const SaveFolder folder;
    auto opened = Game::Open(*content, folder.Root(), 7, std::make_unique<engine::Engine>());
    if (!opened) return {};
    Game& game = **opened;
    game.PlaySilently();
    game.Launch();
    BotPlayer bot(game.Engine(), BotPolicy::Full, 7);
    engine::HeadlessRunner runner(game.Engine());
    std::vector<FrameChanges> frames;
    std::map<std::string, std::string> before;
    while (bot.RacesPlayed() < 2 && !bot.GaveUp()) {
        bot.Step();
        runner.StepFrame();
        FrameChanges changed;
        for (auto& [key, value] : game.Saves().preferences.Entries()) {
            if (before[key] == value) continue;
            before[key] = value;
            changed.emplace_back(key, value);
        }
        if (bot.RacesPlayed() == 1 && !changed.empty()) frames.push_back(std::move(changed));
    }
    return frames;
}

// The commits of that race, each frame's changes held and committed together at its end as the
// game does, on a store of their own: what making every frame's commit reach the disk costs.
void PreferenceCommitsOfARace(benchmark::State& state) {
    static const std::vector<FrameChanges> race = ChangesOfARace();
    if (race.empty()) return state.SkipWithError("the race was not played");
    const SaveFolder root;
    engine::Log log;
    storage::PreferenceStore prefs(root.Root() / storage::PreferenceStore::kFileName, log);
    for (auto _ : state) {
        for (const FrameChanges& frame : race) {
            prefs.HoldChanges();
            for (const auto& [key, value] : frame) prefs.SetString(key, value);
            if (!prefs.CommitHeldChanges()) state.SkipWithError("a frame was not written");
        }
    }
    state.counters["commits"] = static_cast<double>(race.size());
}
BENCHMARK(PreferenceCommitsOfARace)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void PreferenceSetWhileAnotherProgramWrites(benchmark::State& state) {
    const SaveFolder root;
    const auto file = root.Root() / storage::PreferenceStore::kFileName;
    OtherSqliteProgram other(file);
    engine::Log log;
    storage::PreferenceStore prefs(file, log);
    prefs.SetString("IncrementalSave", "{}");
    if (other.Run("BEGIN IMMEDIATE") != "ok")
        state.SkipWithError("the other program holds nothing");
    const std::string value(1024, 'x');
    for (auto _ : state) {
        if (prefs.SetString("IncrementalSave", value)) state.SkipWithError("the set was written");
    }
    other.Run("ROLLBACK");
}
BENCHMARK(PreferenceSetWhileAnotherProgramWrites)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void JsonWriteOfThreeUpgrades(benchmark::State& state) {
    const auto save = MoneySave();
    for (auto _ : state) benchmark::DoNotOptimize(storage::ToJson(save));
}
BENCHMARK(JsonWriteOfThreeUpgrades)->Repetitions(10)->ReportAggregatesOnly(true);

void JsonReadOfThreeUpgrades(benchmark::State& state) {
    const std::string text = storage::ToJson(MoneySave());
    for (auto _ : state) {
        auto read = storage::FromJson<IncrementalHolder::IncrementalSaveObject>(text);
        if (!read) state.SkipWithError(read.ErrorMessage().c_str());
        benchmark::DoNotOptimize(read);
    }
}
BENCHMARK(JsonReadOfThreeUpgrades)->Repetitions(10)->ReportAggregatesOnly(true);

// The money holder's save with `members` members it does not know before its own.
std::string SaveAmongManyMembers(int64_t members) {
    std::string text = "{";
    for (int64_t i = 0; i < members; ++i) text += "\"m" + std::to_string(i) + "\":0,";
    const std::string save = storage::ToJson(MoneySave());
    return text + save.substr(1);
}

void JsonReadAmongManyMembers(benchmark::State& state) {
    const std::string text = SaveAmongManyMembers(state.range(0));
    for (auto _ : state) {
        auto read = storage::FromJson<IncrementalHolder::IncrementalSaveObject>(text);
        if (!read || read->record.money != 123456) state.SkipWithError("the save did not read");
        benchmark::DoNotOptimize(read);
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(JsonReadAmongManyMembers)
    ->RangeMultiplier(2)
    ->Range(10000, 80000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

}  // namespace
