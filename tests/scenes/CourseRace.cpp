/*
 * Runs whole races on a course file, without a player, and gathers figures about them. The
 * constructor prepares settings, roster and tracks, loads the course and opens a "Level" scene
 * whose balls each carry a StuckWatcher. Run restarts the race, steps the engine until the SDK
 * records the end, and compares the standings from step to step to count overtakes. Meanwhile the
 * watchers write kicks, spawn points and lava places into ballLogs, which Run clears at the start
 * and evaluates once the race is over. Run can be called repeatedly on one object.
 */
#include "scenes/CourseRace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>
#include <limits>

#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Text.h"
#include "race/Ball.h"
#include "race/Lava.h"
#include "scenes/RaceRecipes.h"
#include "standings/LeaderBoardPart.h"

namespace {

// Rides on every ball: notes the spawn point the ball started on and every stuck kick it got.
// It runs after the ball's own stuck test in each physics step, so a kick shows as the
// velocity the kick leaves: straight up at 150 / 40.
class StuckWatcher : public engine::Behaviour {
public:
    explicit StuckWatcher(CourseRace& race) : race_(race) {}

protected:
    // Picks the spawn point nearest to where the ball starts. The comparison is strict, so of two
    // equally near points the one with the lower index stays.
    void OnStart() override {
        const glm::vec3 at = GetTransform().WorldPosition();
        const auto& points = race_.bench->spawnPoints;
        float nearest = std::numeric_limits<float>::max();
        for (size_t i = 0; i < points.size(); ++i) {
            const float distance = glm::distance(points[i]->GetTransform().WorldPosition(), at);
            if (distance < nearest) {
                nearest = distance;
                Log().spawnPoint = static_cast<int>(i);
            }
        }
    }
    // The velocity is compared exactly, which works because 150 / 40 is 3.75, a value a float
    // holds without rounding. The time comes from the same clock as the release time in Run, so
    // the two can be compared there.
    void OnPhysicsStep() override {
        if (GetObject().GetComponent<Ball>()->_rb->Velocity() == kKicked)
            Log().kicks.push_back(Time().Seconds());
    }

    void OnDisable() override {
        // Lava deactivates a ball; the finish line and the race's end destroy it.
        if (!GetObject().DestroyQueued())
            Log().lavaPlace = race_.LavaAt(GetTransform().WorldPosition());
    }

private:
    static constexpr glm::vec3 kKicked{0.0f, 150.0f / 40.0f, 0.0f};

    // Logs are keyed by ball index, not by object, so they outlast the balls that the finish line
    // destroys. The first access creates the entry.
    CourseRace::BallLog& Log() { return race_.ballLogs[GetObject().GetComponent<Ball>()->Index()]; }

    CourseRace& race_;
};

using Standing = std::pair<int, float>;  // ball index and progress score

// The balls still running, with their scores.
std::vector<Standing> Running(const BallLeaderBoard& board) {
    // A ball lost to lava is marked finished as well, so it drops out here just like one that
    // crossed the line.
    std::vector<Standing> running;
    for (const LeaderBoardDataBall& record : board.Records())
        if (!record.ballData->isFinished)
            running.emplace_back(record.ballData->ballIndex, record.checkPointValue);
    return running;
}

// The score a ball had in `standings`, if it was running there.
const Standing* Find(const std::vector<Standing>& standings, int ball) {
    // The pointer leads into the vector passed in and is valid only as long as that vector is
    // unchanged; null means the ball was not running.
    for (const Standing& standing : standings)
        if (standing.first == ball) return &standing;
    return nullptr;
}

// Pairs of balls, running before and after, that changed places.
int Overtakes(const std::vector<Standing>& before, const std::vector<Standing>& after) {
    // With scores of 5 and 4 before and 6 and 7 after, the pair counts once. A ball that passes
    // two others in one step counts twice. Equal scores, before or after, are no overtake.
    int overtakes = 0;
    for (const Standing& a : after) {
        for (const Standing& b : after) {
            // Takes each pair in one order only; otherwise every overtake would count double, and
            // a ball would be paired with itself.
            if (a.first >= b.first) continue;
            const Standing* aBefore = Find(before, a.first);
            const Standing* bBefore = Find(before, b.first);
            if (!aBefore || !bBefore) continue;
            if ((aBefore->second > bBefore->second && a.second < b.second) ||
                (aBefore->second < bBefore->second && a.second > b.second))
                ++overtakes;
        }
    }
    return overtakes;
}

// Returns a ball index, or -1 when no ball is running. On equal scores the ball listed first
// leads.
int Leader(const std::vector<Standing>& running) {
    const auto best =
        std::max_element(running.begin(), running.end(),
                         [](const Standing& x, const Standing& y) { return x.second < y.second; });
    return best == running.end() ? -1 : best->first;
}

}  // namespace

CourseRace::CourseRace(const SaveFolder& saves, CourseRaceOptions courseOptions)
    : storage::Saves(std::move(*storage::DataFolder::Open(saves.Root(), engine.GetLog())),
                     engine.GetLog()),
      options(std::move(courseOptions)),
      roster(storage),
      trackData(storage),
      world(physics::PhysicsWorld::Install(engine)),
      sdk(sdk::InstallRecordingSdk(engine)) {
    // Seeded before the scene is opened, so that building it and racing in it draw from the same
    // sequence for the same seed.
    engine.GetRandom().Seed(options.seed);
    preferences.SetInt("BallCount", options.ballCount);
    // The saved value is one less than the number of tracks: 1 unlocked track is stored as 0, and
    // 5 as 4.
    preferences.SetInt("TrackDataSave", options.unlockedTracks - 1);
    // The roster is always full, whatever ballCount says, which matches the roster size that the
    // course is checked against below.
    for (int i = 0; i < kRosterSize; ++i)
        roster.ballDataCollection.push_back(
            BallData{.ballIndex = i, .ballName = "Ball " + std::to_string(i)});
    for (int index : kShippedTracks) trackData.trackDataCollection.push_back({.trackIndex = index});

    storage::Result<LoadedCourse> loaded =
        LoadCourse(options.content, options.file, {kRosterSize, kShippedTracks});
    // GoogleTest's ASSERT macros cannot be used in a constructor, so the failure is recorded and
    // the constructor returns. The scene is then never opened, race stays unset and Run gives back
    // empty figures.
    if (!loaded) {
        ADD_FAILURE() << loaded.ErrorMessage();
        return;
    }
    // Kept as a member because the scene function below reads the layout and the pieces when it
    // runs, after this local result could be gone.
    course = std::make_unique<LoadedCourse>(std::move(*loaded));

    // Wraps the game's own ball template, so the balls race as they do in the game and only gain
    // the watcher, added once the base template has built the ball.
    engine::Template ballTemplate =
        [this, base = BallTemplate()](engine::Engine& e) -> engine::SceneObject& {
        engine::SceneObject& ball = base(e);
        ball.AddComponent<StuckWatcher>(*this);
        return ball;
    };
    // Sets bench, tracks, board and race, which Run and the watchers use afterwards. The course
    // comes first because the track manager takes its bench and tracks.
    engine.RegisterScene("Level", [this, ballTemplate](engine::Engine& e) {
        BuildGameplaySettings(e);
        BuiltCourse built = BuildCourse(e, course->layout, course->pieces, ballTemplate);
        bench = &built.bench;
        tracks = built.tracks;
        engine::SceneObject& standings = e.CreateObject("Standings");
        board = &standings.AddComponent<BallLeaderBoard>();
        engine::SceneObject& row = e.CreateObject("Row 0", &standings);
        LeaderBoardPart part;
        part.nameText = e.CreateObject("Name", &row).AddComponent<ui::Text>();
        part.winText = e.CreateObject("Win", &row).AddComponent<ui::Text>();
        board->leaderBoardParts.push_back(part);
        race = &BuildTrackManager(e, *bench, trackData, roster, tracks);
    });
    engine.OpenScene("Level");
    runner.StepFrame();
}

std::string CourseRace::LavaAt(const glm::vec3& position) const {
    for (const Lava* lava : engine.FindObjectsOfType<Lava>()) {
        const engine::Transform& at = lava->GetTransform();
        // Turns the offset into the lava's own axes, so that the box test also holds for lava on a
        // sloped or turned piece.
        const glm::vec3 local = glm::inverse(at.WorldRotation()) * (position - at.WorldPosition());
        // The margin lets a ball match whose centre is still outside the box: with a half extent
        // of 1, a centre 1.5 away counts and one 1.7 away does not.
        const glm::vec3 reach =
            lava->GetObject().GetComponent<physics::BoxCollider>()->HalfExtents() + glm::vec3(0.6f);
        if (glm::all(glm::lessThanEqual(glm::abs(local), reach))) {
            const engine::SceneObject* piece = lava->GetObject().Parent();
            if (!piece) return lava->GetObject().Name();
            const engine::SceneObject* track = piece->Parent();
            return (track ? track->Name() + "/" : "") + piece->Name();
        }
    }
    // Not an empty string, because Run takes an empty lavaPlace to mean that lava did not take the
    // ball.
    return "somewhere without lava";
}

RaceFigures CourseRace::Run() {
    RaceFigures figures;
    if (!race) return figures;
    // Cleared before the restart, so that the entries written by the new balls are kept and those
    // of the last race are not counted again.
    ballLogs.clear();
    // The race ends with the publisher SDK's game-finished call; only the events since the
    // start are read, so a long session of races costs no more per frame than the first.
    const size_t eventsBefore = sdk.Lines().size();
    auto ended = [&] {
        for (size_t i = eventsBefore; i < sdk.Lines().size(); ++i)
            if (sdk.Lines()[i].find("gameFinished") != std::string::npos) return true;
        return false;
    };
    race->RestartGame();
    runner.StepSeconds(3.0);
    // Time zero for the race's duration; the three seconds spent on the bench are left out.
    const double release = engine.Time().Seconds();

    const SharedBallDataList records = race->BallDataContainer();
    std::vector<Standing> before = Running(*board);
    int leader = Leader(before);
    // Gives up after 120 seconds, in which case ended stays false and the other figures cover the
    // race up to then.
    figures.ended = runner.StepUntil(
        [&] {
            // Tested first, so the step that ends the race adds no overtakes, and its finishers
            // are collected after the loop.
            if (ended()) return true;
            const std::vector<Standing> now = Running(*board);
            figures.overtakes += Overtakes(before, now);
            // A leader that finishes or falls into lava is not overtaken.
            const int newLeader = Leader(now);
            const bool leaderRuns = Find(now, leader) != nullptr;
            if (newLeader != leader && leaderRuns && newLeader != -1) ++figures.leaderChanges;
            leader = newLeader;
            before = now;
            // The finish line destroys a ball; lava leaves it in the scene, deactivated.
            for (const auto& record : *records)
                if (record->isFinished && !record->ball &&
                    std::find(figures.finishers.begin(), figures.finishers.end(),
                              record->ballIndex) == figures.finishers.end())
                    figures.finishers.push_back(record->ballIndex);
            return false;
        },
        120.0);
    figures.seconds = engine.Time().Seconds() - release;
    // The finish that ended the race came in the last frame.
    for (const auto& record : *records) {
        // A ball still on its way when the race ends counts neither as a finisher nor as lost.
        if (!record->isFinished) continue;
        if (record->ball) {
            ++figures.lavaLosses;
        } else if (std::find(figures.finishers.begin(), figures.finishers.end(),
                             record->ballIndex) == figures.finishers.end()) {
            figures.finishers.push_back(record->ballIndex);
        }
    }
    for (const auto& [index, ballLog] : ballLogs)
        if (!ballLog.lavaPlace.empty()) figures.lavaPlaces.push_back(ballLog.lavaPlace);
    // The winner is the first entry, as finishers are added in the order they are noticed; balls
    // finishing in the same step follow the order of the records.
    if (!figures.finishers.empty())
        figures.winnerSpawnPoint = ballLogs[figures.finishers.front()].spawnPoint;
    for (const auto& [index, ballLog] : ballLogs) {
        figures.stuckKicks += static_cast<int>(ballLog.kicks.size());
        // Kicks up to half a second after the release count as on the bench: for a release at
        // 103.0, one at 103.4 does and one at 103.6 does not. They are part of stuckKicks as well.
        figures.stuckOnBench +=
            static_cast<int>(std::count_if(ballLog.kicks.begin(), ballLog.kicks.end(),
                                           [&](double at) { return at <= release + 0.5; }));
        // A spell is a run of kicks at most 1 second apart, measured from its first kick to its
        // last. Kicks at 10.0, 10.8, 11.5 and 20.0 make one spell of 1.5 seconds and one of 0, so
        // a single kick adds no length.
        double spellStart = 0.0;
        for (size_t i = 0; i < ballLog.kicks.size(); ++i) {
            if (i == 0 || ballLog.kicks[i] - ballLog.kicks[i - 1] > 1.0)
                spellStart = ballLog.kicks[i];
            figures.longestStuckSpell =
                std::max(figures.longestStuckSpell, ballLog.kicks[i] - spellStart);
        }
    }
    return figures;
}
