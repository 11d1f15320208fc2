#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/storage/Fields.h"
#include "platform/storage/Storage.h"
#include "race/RaceCounter.h"

// Each ball's record across every race it ran (races, wins, top-three finishes, losses in
// lava), kept in the preference store under "BallCareers" so that a player bets on what the
// balls really did. A race adds to the records once it has ended, all of them in one save, so
// the counts only ever grow: the save is made in the frame that ended the race and reaches the
// file with that frame's other changes, before the frame is drawn.
class BallCareers {
public:
    static constexpr const char* kSaveKey = "BallCareers";

    // One ball's saved record.
    struct Career {
        int32_t ballIndex = 0;
        int32_t races = 0;
        int32_t wins = 0;
        int32_t topThree = 0;
        int32_t lavaLosses = 0;

        static auto Fields() {
            constexpr storage::Range<int32_t> count{0};
            return std::tuple{storage::Field{"ballIndex", &Career::ballIndex},
                              storage::Field{"races", &Career::races, count},
                              storage::Field{"wins", &Career::wins, count},
                              storage::Field{"topThree", &Career::topThree, count},
                              storage::Field{"lavaLosses", &Career::lavaLosses, count}};
        }
    };
    struct SaveObject {
        std::vector<Career> balls;
        static auto Fields() { return std::tuple{storage::Field{"balls", &SaveObject::balls}}; }
    };

    // The saves outlive the careers.
    explicit BallCareers(const storage::Storage& storage) : storage_(storage) {}

    // Reads the saved records, in place of those in memory. A save that does not read is kept
    // aside with one log line; a member that does not read counts from 0.
    void Load();
    // Adds an ended race's records, by ball index, and saves them all.
    void AddRace(const std::map<int, BallRecord>& race);

    // Zero for a ball that has run no race.
    [[nodiscard]] BallRecord Of(int ballIndex) const;
    // The bet row's line: "12 wins in 40", or that the ball has not raced yet.
    [[nodiscard]] std::string Line(int ballIndex) const;

private:
    void Save();

    storage::Storage storage_;
    // By ball index, so that the save lists the balls in a fixed order.
    std::map<int, BallRecord> careers_;
};
