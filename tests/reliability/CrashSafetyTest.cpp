#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "SaveFolder.h"
#include "careers/BallCareers.h"
#include "economy/IncrementalData.h"
#include "economy/IncrementalHolder.h"
#include "flow/GameData.h"
#include "flow/LevelData.h"
#include "flow/SaveManager.h"
#include "platform/core/Log.h"
#include "platform/core/Numbers.h"
#include "platform/storage/Json.h"
#include "platform/storage/Saves.h"
#include "ranking/LeaderBoardData.h"
#include "ranking/LeaderBoardSave.h"
#include "replay/RaceRecording.h"
#include "replay/RaceRecordings.h"
#include "support/TestContent.h"

extern char** environ;

// The game killed with SIGKILL at random moments of autoplay, again and again on one data
// folder, each run a restart on what the last one left. After every kill the saves are opened
// and read as a restart reads them, and compared with what they held before the run.
namespace {

namespace fs = std::filesystem;
using SaveObject = IncrementalHolder::IncrementalSaveObject;

constexpr int kKills = 50;
constexpr uint64_t kScheduleSeed = 1207;
// A kill's moment is told by how far the run has gone, from the first instant of a start-up to
// some ten races in (the publisher's lines on standard output, two a race), and then a little
// time on, so that it lands anywhere in a frame or a start-up. Counting races rather than time
// keeps the schedule the same on a machine busy with other work.
constexpr int kLatestKillPublisherLines = 20;
constexpr double kLatestKillDelaySeconds = 0.15;
// Far longer than any run needs to write that much: a run that does not is stuck.
constexpr auto kStuckAfter = std::chrono::seconds(60);
constexpr size_t kIncome = 2;
constexpr size_t kTrackUpgrade = 0;
constexpr size_t kBallUpgrade = 1;
constexpr int32_t kFreshBallCount = 2;
constexpr int32_t kStake = 10;

struct GameProcess {
    pid_t pid = -1;
    fs::path out;
    fs::path err;
};

GameProcess Start(const std::vector<std::string>& args, const fs::path& out, const fs::path& err) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    GameProcess run{-1, out, err};
    if (posix_spawn(&run.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) run.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

int CountLines(const fs::path& file, const std::string& part);

// Waits until the run has written `lines` of the publisher's; false if it ended or stuck first.
bool WaitForPublisherLines(const GameProcess& run, int lines) {
    const auto deadline = std::chrono::steady_clock::now() + kStuckAfter;
    while (CountLines(run.out, "[sdk] ") < lines) {
        int status = 0;
        if (waitpid(run.pid, &status, WNOHANG) != 0) return false;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

std::vector<std::string> LinesOf(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

int CountLines(const fs::path& file, const std::string& part) {
    const std::vector<std::string> lines = LinesOf(file);
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const auto& line) {
        return line.find(part) != std::string::npos;
    }));
}

// A start-up may clear away the unfinished writes of the run it follows, and says so; any other
// line of the store or the folder means it met something the game did not write whole.
bool IsTroubleLine(const std::string& line) {
    return line.starts_with("[") && !line.starts_with("[sdk] ") &&
           !line.starts_with("[storage] removed ");
}

// What the data folder holds, read as the game reads it at a start.
struct Saved {
    std::vector<std::string> problems;
    std::set<std::string> keys;
    std::optional<SaveObject> money;
    std::optional<LevelData::LevelDataSaveObject> levels;
    std::optional<int32_t> rank;
    int32_t ballCount = kFreshBallCount;
    int32_t trackDataSave = 0;
    std::optional<float> gameDataMoney;
    // By ball index.
    std::map<int32_t, BallCareers::Career> careers;
    int32_t racesRecorded = 0;
};

template <class Record>
std::optional<Record> ReadWhole(const std::string& text, const std::string& name,
                                std::vector<std::string>& problems) {
    const auto parsed = storage::FromJson<Record>(text);
    if (!parsed) {
        problems.push_back(name + " does not read: " + parsed.ErrorMessage());
        return std::nullopt;
    }
    for (const storage::MemberProblem& member : parsed->unreadMembers)
        problems.push_back(name + " member " + member.member + ": " + member.problem);
    return parsed->record;
}

Saved Read(const fs::path& folder) {
    Saved saved;
    engine::Log log;
    auto& capture = log.AddSink(std::make_unique<engine::CaptureLogSink>());
    {
        auto saves = storage::Saves::Open(folder, log);
        if (!saves) {
            saved.problems.push_back("the saves do not open: " + saves.ErrorMessage());
            return saved;
        }
        storage::PreferenceStore& preferences = (*saves)->preferences;
        for (const auto& [key, value] : preferences.Entries()) saved.keys.insert(key);
        const auto text = [&](const char* key) { return preferences.GetString(key); };
        if (saved.keys.count(IncrementalHolder::kSaveKey))
            saved.money = ReadWhole<SaveObject>(text(IncrementalHolder::kSaveKey),
                                                IncrementalHolder::kSaveKey, saved.problems);
        if (saved.keys.count("LevelData"))
            saved.levels = ReadWhole<LevelData::LevelDataSaveObject>(text("LevelData"), "LevelData",
                                                                     saved.problems);
        if (saved.keys.count(LeaderBoardSave::kKey)) {
            LeaderBoardData rank((*saves)->storage);
            const auto unread = storage::FromJsonOverwrite(text(LeaderBoardSave::kKey), rank);
            if (!unread || !unread->empty())
                saved.problems.push_back("LeaderBoardData does not read whole");
            else
                saved.rank = rank.playerOrder;
        }
        if (saved.keys.count(BallCareers::kSaveKey)) {
            const auto careers = ReadWhole<BallCareers::SaveObject>(
                text(BallCareers::kSaveKey), BallCareers::kSaveKey, saved.problems);
            if (careers)
                for (const BallCareers::Career& career : careers->balls)
                    saved.careers[career.ballIndex] = career;
        }
        saved.racesRecorded = preferences.GetInt(RaceRecordings::kCountKey, 0);
        saved.ballCount = preferences.GetInt("BallCount", kFreshBallCount);
        saved.trackDataSave = preferences.GetInt("TrackDataSave", 0);

        storage::DataFolder& files = (*saves)->folder;
        if (files.Exists(SaveManager::kFileName)) {
            GameData data((*saves)->storage);
            const std::optional<std::string> file = files.ReadAllText(SaveManager::kFileName);
            const auto unread =
                file ? storage::FromJsonOverwrite(*file, data)
                     : storage::Result<storage::UnreadMembers>(storage::Error{"cannot be read"});
            if (!unread || !unread->empty())
                saved.problems.push_back("GameData.txt does not read whole");
            else
                saved.gameDataMoney = data.money;
        }
        // Every race kept is written whole: each file reads through.
        for (int slot = 0; slot < RaceRecordings::kKept; ++slot) {
            const std::string name = RaceRecordings::FileName(slot);
            if (!files.Exists(name)) continue;
            const std::optional<std::string> bytes = files.ReadAllText(name);
            const auto recording =
                bytes ? RaceRecording::FromBytes(*bytes)
                      : storage::Result<RaceRecording>(storage::Error{"cannot be read"});
            if (!recording) saved.problems.push_back(name + ": " + recording.ErrorMessage());
        }
    }
    for (const std::string& line : capture.Lines())
        if (IsTroubleLine(line)) saved.problems.push_back("opening the saves: " + line);
    // Whatever a load sets aside ("*.unreadable", "prefs.sqlite.corrupt-1") would show here.
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        static const std::set<std::string> kGameFiles = {
            "prefs.sqlite", "prefs.sqlite-wal", "prefs.sqlite-shm", "GameData.txt", "events.jsonl"};
        const bool keptRace = name.starts_with("race-") && name.ends_with(".replay") &&
                              name.size() == std::string("race-00.replay").size();
        if (!kGameFiles.count(name) && !keptRace)
            saved.problems.push_back("the folder holds " + name);
    }
    return saved;
}

// What the upgrades bought between two saves cost: each level is paid at the price the record
// shows before it is bought, and the record grows as a purchase grows it.
int64_t CostOfLevelsBought(const SaveObject& before, const SaveObject& after) {
    int64_t cost = 0;
    for (size_t i = 0; i < before.incrementalDatas.size(); ++i) {
        IncrementalData record = before.incrementalDatas[i];
        while (record.currentLevel < after.incrementalDatas[i].currentLevel) {
            cost += record.currentCost;
            record.Increment();
        }
    }
    return cost;
}

struct Counts {
    int started = 0;
    int finished = 0;
};

Counts RaceEvents(const fs::path& folder) {
    const fs::path events = folder / "events.jsonl";
    return {CountLines(events, "\"gameStarted\""), CountLines(events, "\"gameFinished\"")};
}

class CrashSafety : public ::testing::Test {
protected:
    // The track earnings of one race on these saves: every racing ball earns the income
    // upgrade's whole value once for each track past the first that is unlocked.
    [[nodiscard]] int64_t TrackEarningsOfARace(const Saved& saved) const {
        const auto& tracks = content.tracks.trackDataCollection;
        const int32_t balls =
            std::min<int32_t>(std::max(1, saved.ballCount),
                              static_cast<int32_t>(content.roster.ballDataCollection.size()));
        const size_t last = std::min<size_t>(static_cast<size_t>(std::max(0, saved.trackDataSave)),
                                             tracks.size() - 1);
        const int32_t perTrack =
            engine::SaturateToInt32(saved.money->incrementalDatas[kIncome].currentValue);
        return int64_t{balls} * perTrack * tracks[last].trackIndex;
    }

    // What must hold between the saves before a run and after it was killed. An idle bot only
    // starts, claims and goes on, so its money moves by exactly one race's earnings a claim,
    // and it claims every race that ended but, perhaps, the one the kill came after.
    void Compare(const Saved& before, const Saved& after, bool idle, Counts races) {
        for (const std::string& key : before.keys)
            EXPECT_TRUE(after.keys.count(key)) << key << " was lost";
        if (before.gameDataMoney) {
            EXPECT_EQ(after.gameDataMoney, before.gameDataMoney) << "GameData.txt changed";
        }
        if (before.rank) {
            EXPECT_LE(after.rank.value_or(0), *before.rank) << "the rank fell back";
        }
        if (before.levels && after.levels) {
            EXPECT_GE(after.levels->currentLevel, before.levels->currentLevel);
            EXPECT_GE(after.levels->currentLevelIndex, 1);
            EXPECT_LE(after.levels->currentLevelIndex, content.levels.levelCount);
        }
        EXPECT_GE(after.ballCount, before.ballCount) << "balls were lost";
        // A race's careers and its recording are saved in the frame that ends it, with the rest
        // of that frame: all of the race or none of it, and the kill may come in that frame
        // after the race's end reached the events file.
        int64_t winsBefore = 0, winsAfter = 0;
        for (const auto& [index, career] : before.careers) {
            winsBefore += career.wins;
            const auto now = after.careers.find(index);
            if (now == after.careers.end()) {
                ADD_FAILURE() << "ball " << index << " lost its career";
                continue;
            }
            EXPECT_GE(now->second.races, career.races) << "ball " << index << " ran fewer races";
            EXPECT_GE(now->second.wins, career.wins) << "ball " << index << " lost wins";
            EXPECT_GE(now->second.topThree, career.topThree) << "ball " << index;
            EXPECT_GE(now->second.lavaLosses, career.lavaLosses) << "ball " << index;
        }
        for (const auto& [index, career] : after.careers) {
            winsAfter += career.wins;
            EXPECT_LE(career.wins, career.topThree) << "ball " << index;
            EXPECT_LE(career.topThree, career.races) << "ball " << index;
        }
        const int64_t won = winsAfter - winsBefore;
        EXPECT_TRUE(won == races.finished || won == races.finished - 1)
            << won << " wins counted for " << races.finished << " races ended";
        const int64_t recorded = after.racesRecorded - before.racesRecorded;
        EXPECT_TRUE(recorded == races.finished || recorded == races.finished - 1)
            << recorded << " races recorded for " << races.finished << " races ended";
        EXPECT_GE(after.trackDataSave, before.trackDataSave) << "tracks were locked again";
        if (!after.money) return;

        const SaveObject& now = *after.money;
        ASSERT_EQ(now.incrementalDatas.size(), content.money.incrementalDatas.size());
        EXPECT_GE(now.money, 0);
        // A purchase stores its unlock first and the upgrade record after it: the unlock may be
        // one ahead of the record, never behind it.
        const int32_t tracksBought = now.incrementalDatas[kTrackUpgrade].currentLevel -
                                     content.money.incrementalDatas[kTrackUpgrade].currentLevel;
        const int32_t ballsBought = now.incrementalDatas[kBallUpgrade].currentLevel -
                                    content.money.incrementalDatas[kBallUpgrade].currentLevel;
        EXPECT_GE(after.trackDataSave - tracksBought, 0) << "a track bought is not unlocked";
        EXPECT_LE(after.trackDataSave - tracksBought, 1) << "a track unlocked without a purchase";
        EXPECT_GE(after.ballCount - kFreshBallCount - ballsBought, 0) << "a ball bought is lost";
        EXPECT_LE(after.ballCount - kFreshBallCount - ballsBought, 1) << "a ball not bought";
        if (!before.money) return;

        const SaveObject& then = *before.money;
        for (size_t i = 0; i < now.incrementalDatas.size(); ++i)
            EXPECT_GE(now.incrementalDatas[i].currentLevel, then.incrementalDatas[i].currentLevel)
                << "upgrade " << i << " lost a level";
        const int64_t paidIn = int64_t{now.money} - then.money + CostOfLevelsBought(then, now);
        if (idle) {
            EXPECT_EQ(paidIn, now.money - then.money) << "an idle bot bought an upgrade";
            const int64_t perRace = TrackEarningsOfARace(before);
            const int claimsBefore = std::max(0, races.finished - 1);
            EXPECT_TRUE(paidIn == perRace * races.finished || paidIn == perRace * claimsBefore)
                << paidIn << " paid in for " << races.finished << " races ended, " << perRace
                << " a race";
            if (perRace > 0) claimsSeen += static_cast<int>(paidIn / perRace);
            return;
        }
        // Between a stake on every race started (and one placed just before the kill) and the
        // best each ended race could pay: its track earnings with every upgrade the run ended
        // with, and the bet won.
        const int64_t bestRace =
            TrackEarningsOfARace(after) + int64_t{kStake} * static_cast<int64_t>(content.bets.odd);
        EXPECT_GE(paidIn, -int64_t{kStake} * (races.started + 1));
        EXPECT_LE(paidIn, bestRace * races.finished)
            << "more was paid than " << races.finished << " races could pay";
    }

    GameContent content = TestContent();
    int claimsSeen = 0;
};

}  // namespace

TEST_F(CrashSafety, KilledAtAnyMomentTheGameRestartsOnWhatItWroteAndPaysEachClaimOnce) {
    SaveFolder saves;
    SaveFolder scratch;
    const fs::path folder = saves.Root() / "data";
    std::mt19937_64 schedule(kScheduleSeed);
    std::uniform_int_distribution<int> progress(0, kLatestKillPublisherLines);
    std::uniform_real_distribution<double> delay(0.0, kLatestKillDelaySeconds);
    Saved before;
    int racesEnded = 0;

    for (int round = 0; round < kKills; ++round) {
        // One run in three is an idle bot, whose money can be told exactly.
        const bool idle = round % 3 == 2;
        const int lines = progress(schedule);
        const double seconds = delay(schedule);
        SCOPED_TRACE("run " + std::to_string(round) + (idle ? ", idle" : ", full") + ", killed " +
                     std::to_string(seconds) + " s after " + std::to_string(lines) +
                     " publisher lines");
        const Counts eventsBefore = RaceEvents(folder);
        const fs::path out = scratch.Root() / ("out-" + std::to_string(round));
        const fs::path err = scratch.Root() / ("err-" + std::to_string(round));
        const GameProcess run =
            Start({BALLRACE_EXECUTABLE, "--headless", idle ? "--autoplay=idle" : "--autoplay=full",
                   "--seed", std::to_string(round + 1), "--data-dir", folder.string(), "--content",
                   BALLRACE_TEST_CONTENT_DIR},
                  out, err);
        ASSERT_GT(run.pid, 0);
        const bool reached = WaitForPublisherLines(run, lines);
        if (reached) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        int status = 0;
        const bool ended = waitpid(run.pid, &status, WNOHANG) != 0;
        if (!ended) {
            kill(run.pid, SIGKILL);
            waitpid(run.pid, &status, 0);
        }
        ASSERT_FALSE(ended) << "the game ended by itself";
        ASSERT_TRUE(reached) << "the game wrote no more than " << CountLines(out, "[sdk] ")
                             << " publisher lines in " << kStuckAfter.count() << " s";
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        for (const std::string& line : LinesOf(out)) EXPECT_FALSE(IsTroubleLine(line)) << line;
        for (const std::string& line : LinesOf(err)) ADD_FAILURE() << "on standard error: " << line;
        const Counts eventsAfter = RaceEvents(folder);
        const Counts races{eventsAfter.started - eventsBefore.started,
                           eventsAfter.finished - eventsBefore.finished};
        racesEnded += races.finished;

        Saved after = Read(folder);
        for (const std::string& problem : after.problems) ADD_FAILURE() << problem;
        Compare(before, after, idle, races);
        if (HasFatalFailure() || HasFailure()) return;
        before = std::move(after);
    }
    // The schedule has to reach far enough into the game to show anything.
    EXPECT_GE(racesEnded, kKills / 5);
    EXPECT_GT(claimsSeen, 0) << "no idle run claimed a race that paid";
    EXPECT_GT(before.trackDataSave, 0) << "no track was ever bought";
}
