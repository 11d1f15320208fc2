#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "SaveFolder.h"
#include "app/BotPlayer.h"
#include "app/Game.h"
#include "betting/BetManager.h"
#include "contentreader/GameContent.h"
#include "platform/core/HeadlessRunner.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/tween/TweenSystem.h"
#include "race/RaceEvents.h"

// A long headless run as the executable plays it (the game on a fresh data folder, the bot at
// its controls, frames of 1/60 s), watched between races. The races to play and the content
// come from BALLRACE_SOAK_RACES and BALLRACE_SOAK_CONTENT; without them, 50 races of the
// tests' small game. tools/soak.sh plays 1,000 races of the shipped game.
namespace {

constexpr uint64_t kSeed = 20240601;
// Resident memory after the last race against that after a tenth of the races: by then the
// allocators and the store's caches have grown to what a race needs.
constexpr double kMemoryTolerance = 0.05;

int RacesToPlay() {
    const char* races = std::getenv("BALLRACE_SOAK_RACES");
    return races ? std::max(1, std::atoi(races)) : 50;
}

std::string ContentToPlay() {
    const char* folder = std::getenv("BALLRACE_SOAK_CONTENT");
    return folder ? folder : BALLRACE_TEST_CONTENT_DIR;
}

// What the game holds. Objects made for a race (balls, standings rows, confetti, bet rows) must
// be gone or made again once it is over, and so must the tweens, routines and physics bodies
// that came with them.
struct Census {
    size_t objects = 0;
    size_t behaviours = 0;
    size_t tweens = 0;
    size_t routines = 0;
    size_t bodies = 0;
    friend bool operator==(const Census&, const Census&) = default;
};

std::ostream& operator<<(std::ostream& out, const Census& c) {
    return out << c.objects << " objects, " << c.behaviours << " behaviours, " << c.tweens
               << " tweens, " << c.routines << " routines, " << c.bodies << " physics bodies";
}

Census Count(engine::Engine& engine) {
    const physics::PhysicsWorld* world = engine.FindService<physics::PhysicsWorld>();
    return {engine.ObjectCount(), engine.BehaviourCount(), tween::Tweens(engine).RunningCount(),
            engine.RoutineCount(), world ? world->ColliderCount() : 0};
}

// A race builds what its level scene, its balls and its unlocked tracks call for (a ball and a
// standings row per ball, the colliders of the course and of each unlocked track), and the bet
// board offers a row for each ball of the last race readied (a ball bought since shows from the
// race after), so races compare with the first one played with the same of all four.
using RaceShape = std::tuple<std::string, size_t, int, size_t>;

// Told when the balls of a race are released. The census is taken then, at the end of that
// frame, rather than as a race ends: the balls lava took stay in the scene, deactivated, until
// the next race readies its bench, so only by its release has the last race been let go of.
class Releases final : public RaceEvents::Listener {
public:
    Releases(engine::Engine& engine, storage::PreferenceStore& preferences)
        : engine_(engine), events_(RaceEvents::Of(engine)), preferences_(preferences) {
        events_.AddListener(*this);
    }
    ~Releases() override { events_.RemoveListener(*this); }
    Releases(const Releases&) = delete;
    Releases& operator=(const Releases&) = delete;

    void BallsReleased(const BallDataList& balls) override {
        const size_t betRows = BetManager::Instance ? BetManager::Instance->BetParts().size() : 0;
        shape = RaceShape{engine_.ActiveSceneName(), balls.size(),
                          preferences_.GetInt("TrackDataSave", 0), betRows};
        ++count;
        fresh = true;
    }

    int count = 0;
    bool fresh = false;
    RaceShape shape;

private:
    engine::Engine& engine_;
    RaceEvents& events_;
    storage::PreferenceStore& preferences_;
};

size_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0;
    size_t resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// Engine lines of our own, but for the publisher's two a race: a long run should have none (a
// call through a missing manager, a save set aside, a bot step skipped).
class TroubleSink final : public engine::LogSink {
public:
    void Write(std::string_view line) override {
        if (!line.starts_with("[") || line.starts_with("[sdk] ")) return;
        if (lines.size() < 5) lines.emplace_back(line);
        ++count;
    }
    std::vector<std::string> lines;
    int count = 0;
};

}  // namespace

TEST(Soak, EveryRaceLeavesTheGameAsItFoundItAndMemoryLevelsOff) {
    const int races = RacesToPlay();
    const int tenth = std::max(1, races / 10);
    const storage::Result<GameContent> content = LoadGameContent(ContentToPlay());
    ASSERT_TRUE(content) << content.ErrorMessage();
    SaveFolder saves;
    auto engine = std::make_unique<engine::Engine>();
    TroubleSink& trouble = engine->GetLog().AddSink(std::make_unique<TroubleSink>());
    auto opened = Game::Open(*content, saves.Root(), kSeed, std::move(engine));
    ASSERT_TRUE(opened) << opened.ErrorMessage();
    Game& game = **opened;
    game.PlaySilently();
    game.Launch();
    BotPlayer bot(game.Engine(), BotPolicy::Full, kSeed);
    engine::HeadlessRunner runner(game.Engine());
    Releases releases(game.Engine(), game.Saves().preferences);

    std::map<RaceShape, std::pair<int, Census>> firstOfShape;
    size_t memoryAtTenth = 0;
    size_t memoryAtEnd = 0;
    while (bot.RacesPlayed() < races) {
        const int played = bot.RacesPlayed();
        bot.Step();
        ASSERT_FALSE(bot.GaveUp()) << "after " << played << " races";
        if (bot.RacesPlayed() > played) {
            const int race = bot.RacesPlayed();
            if (race == tenth) memoryAtTenth = ResidentBytes();
            if (race == races) memoryAtEnd = ResidentBytes();
        }
        runner.StepFrame();
        if (std::exchange(releases.fresh, false)) {
            const Census now = Count(game.Engine());
            const auto [first, isNew] =
                firstOfShape.try_emplace(releases.shape, std::pair{releases.count, now});
            ASSERT_EQ(now, first->second.second)
                << "at the release of race " << releases.count << ", against race "
                << first->second.first << " with the same balls and tracks";
        }
    }
    EXPECT_GE(releases.count, races);

    EXPECT_EQ(trouble.count, 0) << "first: " << (trouble.lines.empty() ? "" : trouble.lines[0]);
    const double growth = static_cast<double>(memoryAtEnd) / static_cast<double>(memoryAtTenth);
    std::cout << "soak: " << races << " races, resident memory " << memoryAtTenth / 1024
              << " KiB after race " << tenth << ", " << memoryAtEnd / 1024 << " KiB after race "
              << races << "\n";
    EXPECT_LE(growth, 1.0 + kMemoryTolerance);
    EXPECT_GE(growth, 1.0 - kMemoryTolerance);
}
