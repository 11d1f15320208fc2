#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "contentreader/CourseContent.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/sdk/RecordingEventSink.h"
#include "platform/storage/Saves.h"
#include "race/BallBench.h"
#include "race/BallDataHolder.h"
#include "race/Track.h"
#include "race/TrackDataHolder.h"
#include "race/TrackManager.h"
#include "scenes/CourseRecipes.h"
#include "standings/BallLeaderBoard.h"
#include "support/SaveFolder.h"
#include "support/ShippedContent.h"
#include "support/TestEngine.h"

// What one race on a course came to, from the release of the balls to the race's end.
struct RaceFigures {
    bool ended = false;
    double seconds = 0.0;
    // Every time two running balls swap places in the standings.
    int overtakes = 0;
    int leaderChanges = 0;
    int lavaLosses = 0;
    int stuckKicks = 0;
    // Kicks of balls waiting on the bench: from the start button until half a second after the
    // release, by which time a ball that rests against the blocker for the whole start, and
    // so has been slow for 3 seconds, has been kicked.
    int stuckOnBench = 0;
    // The longest run of one ball's kicks, each within a second of the one before.
    double longestStuckSpell = 0.0;
    // Where lava took each ball lost in it: the name of its piece ("Track 0/Piece 8 lavaPit"),
    // or "Lava Floor" for a ball that left the course.
    std::vector<std::string> lavaPlaces;
    // Ball indexes in the order they crossed the finish line.
    std::vector<int> finishers;
    // The spawn point (its place in the bench's list) of the race's first finisher, or -1.
    int winnerSpawnPoint = -1;
};

struct CourseRaceOptions {
    std::string file = "levels/Level1.json";
    std::filesystem::path content = ShippedContent();
    int ballCount = kRosterSize;
    int unlockedTracks = 5;
    uint64_t seed = 1;
};

// A level scene on a course from the content: the course, a roster of 8 balls, the unlock data
// of tracks 0 to 4, the live standings with one row, gravity, and the race manager, on real
// Bullet physics. Races run one after another in the same scene, as the game runs them.
struct CourseRace : TestEngine, storage::Saves {
    CourseRace(const SaveFolder& saves, CourseRaceOptions options = {});

    // One race from the start button to its end (or two minutes of game time).
    RaceFigures Run();

    CourseRaceOptions options;
    BallDataHolder roster;
    TrackDataHolder trackData;
    physics::PhysicsWorld& world;
    sdk::RecordingEventSink& sdk;
    std::unique_ptr<LoadedCourse> course;

    TrackManager* race = nullptr;
    BallBench* bench = nullptr;
    BallLeaderBoard* board = nullptr;
    std::vector<Track*> tracks;

    // Filled by the balls' watchers during a race.
    struct BallLog {
        int spawnPoint = -1;
        std::vector<double> kicks;
        std::string lavaPlace;
    };
    // The lava volume around `position`, named by its piece.
    [[nodiscard]] std::string LavaAt(const glm::vec3& position) const;
    std::map<int, BallLog> ballLogs;
};
