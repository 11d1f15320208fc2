/*
 * Writes a tally as an indented JSON document and rebuilds a tally from such a document.
 * ReportJson puts out the counts together with figures worked out from them; ReadTally takes back
 * the counts and leaves the derived figures unread, so a changed fair share in the text has no
 * effect. Reading wraps nodes in Readers that know their path, and the first member that does not
 * fit throws Unread, which ReadReportJson turns into the returned error. A tally is therefore
 * handed back complete or not at all.
 */
#include "app/ReportJson.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "app/Version.h"
#include "app/WinFairness.h"

namespace {

using Json = nlohmann::ordered_json;
constexpr const char* kFormat = "ballrace race report";

// `field` picks which number of the standing to write, so money and rank follow one rule: without
// a standing both are null.
Json Standing(const std::optional<PlayerStanding>& standing, int32_t PlayerStanding::*field) {
    return standing ? Json((*standing).*field) : Json(nullptr);
}

// A member that does not read throws this, with the member's place and what is wrong; the
// reader's one entry point turns it into the error value.
struct Unread {
    std::string problem;
};

// A view of one JSON node with the path that led to it, such as "balls[3].racesByField[0].races",
// for error messages. It holds a reference, so the parsed document must outlive the Readers made
// from it. The getters check the type before converting, so a wrong type ends in Unread and not in
// the library's own exception.
class Reader {
public:
    Reader(const Json& node, std::string place) : node_(node), place_(std::move(place)) {}

    [[nodiscard]] Reader Member(const char* name) const {
        const std::string place = Place(name);
        if (!node_.is_object()) throw Unread{Shown() + ": expected an object"};
        const auto found = node_.find(name);
        if (found == node_.end()) throw Unread{place + ": missing"};
        return Reader(*found, place);
    }
    [[nodiscard]] bool Has(const char* name) const {
        return node_.is_object() && node_.contains(name);
    }
    [[nodiscard]] std::vector<Reader> Entries() const {
        if (!node_.is_array()) throw Unread{Shown() + ": expected an array"};
        std::vector<Reader> entries;
        for (size_t i = 0; i < node_.size(); ++i)
            entries.emplace_back(node_[i], place_ + "[" + std::to_string(i) + "]");
        return entries;
    }
    [[nodiscard]] bool IsNull() const { return node_.is_null(); }
    [[nodiscard]] const std::string& At() const { return place_; }

    // A whole number from `lowest` to `highest`.
    [[nodiscard]] int64_t Whole(int64_t lowest = 0,
                                int64_t highest = std::numeric_limits<int64_t>::max()) const {
        // Numbers written with a fraction are refused, 3.0 included, since the library stores them
        // as floating point.
        if (!node_.is_number_integer()) throw Unread{Shown() + ": expected a whole number"};
        // The library keeps a parsed number of zero or more as unsigned 64-bit. One above the
        // signed maximum would not survive the conversion below, so it is refused first.
        if (node_.is_number_unsigned() &&
            node_.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            throw Unread{Shown() + ": " + node_.dump() + " is too large"};
        const int64_t value = node_.get<int64_t>();
        if (value < lowest || value > highest) {
            throw Unread{Shown() + ": " + std::to_string(value) + " is outside " +
                         std::to_string(lowest) + " to " + std::to_string(highest)};
        }
        return value;
    }
    // Seeds use the whole unsigned 64-bit range; Whole stops at the signed maximum and would
    // refuse the upper half.
    [[nodiscard]] uint64_t Seed() const {
        if (!node_.is_number_unsigned()) throw Unread{Shown() + ": expected a seed, 0 or more"};
        return node_.get<uint64_t>();
    }
    [[nodiscard]] std::string Text() const {
        if (!node_.is_string()) throw Unread{Shown() + ": expected a text"};
        return node_.get<std::string>();
    }

private:
    [[nodiscard]] std::string Place(const char* name) const {
        return place_.empty() ? name : place_ + "." + name;
    }
    [[nodiscard]] std::string Shown() const { return place_.empty() ? "the document" : place_; }

    const Json& node_;
    std::string place_;
};

RaceTally::Ball ReadBall(const Reader& entry) {
    RaceTally::Ball ball;
    ball.name = entry.Member("name").Text();
    for (const Reader& field : entry.Member("racesByField").Entries()) {
        const int balls = static_cast<int>(field.Member("balls").Whole(1, 1 << 30));
        int64_t& races = ball.racesByField[balls];
        // An entry just made by operator[] holds zero, so any other count came from an earlier
        // item with the same number of balls.
        if (races != 0)
            throw Unread{field.At() + ": a second count of races of " + std::to_string(balls)};
        races = field.Member("races").Whole();
    }
    // A ball wins, places and falls into lava at most once a race.
    const int64_t races = ball.Races();
    // The upper limit comes from the racesByField entries read above, not from the ball's own
    // "races" member, so they have to be read first.
    ball.wins = entry.Member("wins").Whole(0, races);
    // A win is also a place in the top three, so the wins are the lower limit: 140 wins in 1000
    // races allow 140 to 1000.
    ball.topThree = entry.Member("topThree").Whole(ball.wins, races);
    ball.lavaLosses = entry.Member("lavaLosses").Whole(0, races);
    ball.stuckKicks = entry.Member("stuckKicks").Whole();
    return ball;
}

RaceTally ReadTally(const Json& document) {
    const Reader root(document, "");
    if (!document.is_object()) throw Unread{"the document: expected an object"};
    if (root.Member("format").Text() != kFormat)
        throw Unread{"format: expected \"" + std::string(kFormat) + "\""};
    // Checked before the counts are read, so a later layout is refused for its version and not for
    // whichever member happens to differ.
    const int64_t version = root.Member("version").Whole(1);
    if (version > kReportFormatVersion) {
        throw Unread{"version: " + std::to_string(version) + " is a later game's; this one reads " +
                     std::to_string(kReportFormatVersion)};
    }
    RaceTally tally;
    tally.races = root.Member("races").Whole();
    tally.racingTicks = root.Member("racingTicks").Whole();
    for (const Reader& entry : root.Member("balls").Entries()) {
        // The limits are those of a 32-bit integer, so the cast keeps the value; a negative index
        // is accepted.
        const int index = static_cast<int>(entry.Member("ball").Whole(
            std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
        if (tally.balls.count(index))
            throw Unread{entry.At() + ": ball " + std::to_string(index) + " a second time"};
        tally.balls[index] = ReadBall(entry);
    }
    for (const Reader& entry : root.Member("players").Entries()) {
        RaceTally::Player player;
        player.seed = entry.Member("seed").Seed();
        player.races = entry.Member("races").Whole();
        // Both members must be present, though either may be null. One null is enough to leave the
        // player without a standing, and the other value is then not read.
        const Reader money = entry.Member("money");
        const Reader rank = entry.Member("rank");
        if (!money.IsNull() && !rank.IsNull()) {
            player.standing = PlayerStanding{
                static_cast<int32_t>(money.Whole(0, std::numeric_limits<int32_t>::max())),
                static_cast<int32_t>(rank.Whole(1, std::numeric_limits<int32_t>::max()))};
        }
        tally.players.push_back(player);
    }
    return tally;
}

}  // namespace

std::string ReportJson(const RaceTally& tally) {
    Json balls = Json::array();
    for (const auto& [index, ball] : tally.balls) {
        Json fields = Json::array();
        for (const auto& [field, races] : ball.racesByField)
            fields.push_back({{"balls", field}, {"races", races}});
        const WinsBand band = FairWinsBand(ball);
        // The library makes an object of a braced list whose items are all pairs starting with a
        // string, and an array of other lists. So the entry becomes an object and its band an
        // array of two numbers.
        balls.push_back({{"ball", index},
                         {"name", ball.name},
                         {"races", ball.Races()},
                         {"racesByField", fields},
                         {"wins", ball.wins},
                         {"fairWins", ball.FairWins()},
                         {"fairWinsBand", {band.low, band.high}},
                         {"topThree", ball.topThree},
                         {"lavaLosses", ball.lavaLosses},
                         {"stuckKicks", ball.stuckKicks}});
    }
    // Stays null when the test gives no result, so the member is present either way.
    Json fairness = nullptr;
    if (const std::optional<WinFairness> test = TestWinFairness(tally)) {
        fairness = {{"chiSquare", test->chiSquare},
                    {"degreesOfFreedom", test->degreesOfFreedom},
                    {"pValue", test->pValue},
                    {"rough", test->rough}};
    }
    Json players = Json::array();
    for (const RaceTally::Player& player : tally.players) {
        players.push_back({{"seed", player.seed},
                           {"races", player.races},
                           {"money", Standing(player.standing, &PlayerStanding::money)},
                           {"rank", Standing(player.standing, &PlayerStanding::rank)}});
    }
    const Json document = {{"format", kFormat},
                           {"version", kReportFormatVersion},
                           {"game", std::string(GameVersion())},
                           {"races", tally.races},
                           {"racingTicks", tally.racingTicks},
                           {"averageRaceSeconds", tally.AverageRaceSeconds()},
                           {"balls", balls},
                           {"winFairness", fairness},
                           {"players", players}};
    return document.dump(2) + "\n";
}

storage::Result<RaceTally> ReadReportJson(std::string_view text) {
    Json document;
    try {
        document = Json::parse(text.begin(), text.end());
    } catch (const Json::exception& error) {
        return storage::Error{"not JSON: " + std::string(error.what())};
    }
    try {
        return ReadTally(document);
    } catch (const Unread& unread) {
        return storage::Error{unread.problem};
    }
}
