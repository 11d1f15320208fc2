/*
 * Keeps a JSON file in step with the standings by listening to race events. A new race raises the
 * count and sets the running mark, a ranking rebuilds the rows, and the end of a race clears the
 * mark but keeps the rows. Each event ends in Write, which renders that state and replaces the
 * file only when the text has changed.
 */
#include "app/StandingsFile.h"

#include "platform/core/Engine.h"
#include "platform/storage/Fields.h"
#include "platform/storage/Json.h"
#include "platform/storage/WholeFile.h"
#include "standings/BallLeaderBoard.h"

namespace {

// Finished is tested first, because a finished ball may have its race record marked done as well
// and would otherwise read "out".
const char* StateOf(const LeaderBoardDataBall& record) {
    if (record.finished) return "finished";
    // Lava marks the race's record of the ball done without a finish.
    if (record.ballData && record.ballData->isFinished) return "out";
    return "racing";
}

}  // namespace

storage::Result<std::unique_ptr<StandingsFile>> StandingsFile::Open(engine::Engine& engine,
                                                                    std::filesystem::path file) {
    // The constructor is private, out of reach of make_unique. It also registers the listener, so
    // on a failed first write the destructor takes it off again.
    std::unique_ptr<StandingsFile> opened(new StandingsFile(engine, std::move(file)));
    std::string text = opened->Text();
    if (auto problem =
            storage::WriteWholeFile(opened->file_, text, storage::Durability::ForReaders))
        return storage::Error{*problem};
    // Remembered so that a later Write with the same text is skipped.
    opened->written_ = std::move(text);
    return opened;
}

StandingsFile::StandingsFile(engine::Engine& engine, std::filesystem::path file)
    : events_(RaceEvents::Of(engine)), log_(engine.GetLog()), file_(std::move(file)) {
    events_.AddListener(*this);
}

StandingsFile::~StandingsFile() { events_.RemoveListener(*this); }

void StandingsFile::StandingsMade(const BallLeaderBoard& standings) {
    ++race_;
    running_ = true;
    Rank(standings);
    Write();
}

void StandingsFile::StandingsRanked(const BallLeaderBoard& standings) {
    Rank(standings);
    Write();
}

// The race's last ranking stays, marked as over.
void StandingsFile::RaceEnded() {
    running_ = false;
    Write();
}

// Rebuilds the rows from nothing, numbering them from 1 in the order Ranking gives. A record
// without ball data still gets a row, with ball -1 and an empty name.
void StandingsFile::Rank(const BallLeaderBoard& standings) {
    rows_ = storage::Document::array();
    int rank = 0;
    for (const LeaderBoardDataBall* record : standings.Ranking()) {
        storage::Document row = storage::Document::object();
        row["rank"] = ++rank;
        row["ball"] = record->ballData ? record->ballData->ballIndex : -1;
        row["name"] = record->ballData ? record->ballData->ballName : std::string();
        row["progress"] = record->checkPointValue;
        row["state"] = StateOf(*record);
        rows_.push_back(std::move(row));
    }
}

std::string StandingsFile::Text() const {
    storage::Document document = storage::Document::object();
    document["format"] = "ballrace standings";
    document["version"] = 1;
    document["race"] = race_;
    document["running"] = running_;
    document["standings"] = rows_;
    return storage::WriteText(document) + "\n";
}

void StandingsFile::Write() {
    std::string text = Text();
    if (text == written_) return;
    if (const auto problem =
            storage::WriteWholeFile(file_, text, storage::Durability::ForReaders)) {
        // Only the first of a run of failures is logged. written_ keeps the older text, so the
        // next differing ranking tries the file again.
        if (!failing_) log_.Write("[standings] " + *problem);
        failing_ = true;
        return;
    }
    failing_ = false;
    written_ = std::move(text);
}
