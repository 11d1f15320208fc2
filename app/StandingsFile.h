#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/storage/Fields.h"
#include "platform/storage/Result.h"
#include "race/RaceEvents.h"

namespace engine {
class Engine;
class Log;
}  // namespace engine

// The live standings as a file that streaming software shows (--standings-file): one JSON
// document, replaced whole after every new ranking, so a reader polling it always reads a whole
// document, never part of one:
//
//   {"format":"ballrace standings","version":1,"race":3,"running":true,"standings":[
//     {"rank":1,"ball":2,"name":"Jade","progress":412.95,"state":"racing"},
//     {"rank":2,"ball":0,"name":"Ruby","progress":312.9,"state":"finished"},
//     {"rank":8,"ball":5,"name":"Onyx","progress":-1000,"state":"out"}, ...]}
//
// "race" counts the races of this run from 1, and "running" is false once it has ended (or
// before the first); "progress" is the standings' progress score
// (track index times 100 plus the checkpoint's place, less a hundredth of the seconds since the
// checkpoint first saw a ball; -1000 once in lava); "state" is "racing", "finished", or "out"
// once lost in lava. Before the first race it holds no standings, and between races the last
// race's final ones. It listens to the standings through the race events and changes nothing in
// the game; a write that fails is one "[standings] " line in the log until one succeeds again.
class StandingsFile final : public RaceEvents::Listener {
public:
    // Writes the file with no standings yet, and fails, with the one line to show, when it
    // cannot be written. Installs the race events on the engine when it has none. The engine
    // outlives the file's writer.
    [[nodiscard]] static storage::Result<std::unique_ptr<StandingsFile>> Open(
        engine::Engine& engine, std::filesystem::path file);
    ~StandingsFile() override;
    StandingsFile(const StandingsFile&) = delete;
    StandingsFile& operator=(const StandingsFile&) = delete;

private:
    StandingsFile(engine::Engine& engine, std::filesystem::path file);
    void StandingsMade(const BallLeaderBoard& standings) override;
    void StandingsRanked(const BallLeaderBoard& standings) override;
    void RaceEnded() override;
    // The rows of these standings, best first.
    void Rank(const BallLeaderBoard& standings);
    [[nodiscard]] std::string Text() const;
    void Write();

    RaceEvents& events_;
    engine::Log& log_;
    std::filesystem::path file_;
    int race_ = 0;
    bool running_ = false;
    storage::Document rows_ = storage::Document::array();
    // What the file holds: a ranking that changes nothing is not written again.
    std::string written_;
    // One line for a run of failed writes, not one a ranking.
    bool failing_ = false;
};
