// Every record the game keeps in its preference store, read from any text as a start reads it:
// the input's first byte picks the key, the rest is the text stored under it. The record must
// load with its values in their ranges, and a text that is no record at all must be set aside
// with one line.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "FuzzSaves.h"
#include "FuzzSupport.h"
#include "careers/BallCareers.h"
#include "economy/IncrementalHolder.h"
#include "flow/LevelData.h"
#include "flow/PlayerSettings.h"
#include "platform/core/Log.h"
#include "platform/storage/Json.h"
#include "platform/storage/Saves.h"
#include "race/TrackDataHolder.h"
#include "ranking/LeaderBoardData.h"
#include "ranking/LeaderBoardSave.h"

namespace {

template <class Record>
bool ReadsAsARecord(std::string_view text) {
    return static_cast<bool>(storage::FromJson<Record>(text));
}

bool RankReads(const storage::Storage& storage, std::string_view text) {
    LeaderBoardData rank(storage);
    return static_cast<bool>(storage::FromJsonOverwrite(text, rank));
}

void LoadMoney(const storage::Storage& storage, std::string_view text) {
    storage.preferences.SetString(IncrementalHolder::kSaveKey, text);
    TrackDataHolder tracks(storage);
    IncrementalHolder holder(storage, tracks);
    holder.incrementalDatas.resize(3);
    holder.Load();
    if (!IncrementalHolder::kMoney.Contains(holder.money))
        fuzz::Fail("money below its range", std::to_string(holder.money));
}

void LoadLevels(const storage::Storage& storage, std::string_view text) {
    storage.preferences.SetString("LevelData", text);
    LevelData levels(storage);
    levels.Load();
}

void LoadRank(const storage::Storage& storage, std::string_view text) {
    storage.preferences.SetString(LeaderBoardSave::kKey, text);
    LeaderBoardData rank(storage);
    LeaderBoardSave::LoadData(rank);
    if (!LeaderBoardData::kRanks.Contains(rank.playerOrder))
        fuzz::Fail("a rank out of its range", std::to_string(rank.playerOrder));
}

void LoadCareers(const storage::Storage& storage, std::string_view text) {
    storage.preferences.SetString(BallCareers::kSaveKey, text);
    BallCareers careers(storage);
    careers.Load();
    const auto saved = storage::FromJson<BallCareers::SaveObject>(text);
    if (!saved) return;
    for (const BallCareers::Career& career : saved->record.balls) {
        const BallRecord record = careers.Of(career.ballIndex);
        if (record.races < 0 || record.wins < 0 || record.topThree < 0 || record.lavaLosses < 0)
            fuzz::Fail("a career count below 0", std::to_string(career.ballIndex));
    }
}

void LoadSettings(const storage::Storage& storage, std::string_view text) {
    storage.preferences.SetString(PlayerSettings::kKey, text);
    const PlayerSettings settings = PlayerSettings::Load(storage);
    if (!(settings.volume >= 0.0f && settings.volume <= 1.0f))
        fuzz::Fail("a volume out of its range", std::to_string(settings.volume));
    if (std::find(std::begin(PlayerSettings::kSpeeds), std::end(PlayerSettings::kSpeeds),
                  settings.gameSpeed) == std::end(PlayerSettings::kSpeeds))
        fuzz::Fail("a game speed not on offer", std::to_string(settings.gameSpeed));
}

bool SettingsRead(std::string_view text) {
    PlayerSettings settings;
    return static_cast<bool>(PlayerSettings::ReadOver(text, settings));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::FuzzSaves run;
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const storage::Storage& storage = run.saves->storage;
    run.capture->Clear();
    bool rejected = false;
    // The digit '0' picks the money, '1' the levels, '2' the rank, '3' the careers, '4' the
    // settings (and every other byte one of them).
    switch (static_cast<uint8_t>(data[0] - '0') % 5) {
        case 0:
            rejected = !ReadsAsARecord<IncrementalHolder::IncrementalSaveObject>(text);
            LoadMoney(storage, text);
            break;
        case 1:
            rejected = !ReadsAsARecord<LevelData::LevelDataSaveObject>(text);
            LoadLevels(storage, text);
            break;
        case 2:
            rejected = !RankReads(storage, text);
            LoadRank(storage, text);
            break;
        case 3:
            rejected = !ReadsAsARecord<BallCareers::SaveObject>(text);
            LoadCareers(storage, text);
            break;
        default:
            rejected = !SettingsRead(text);
            LoadSettings(storage, text);
            break;
    }
    for (const std::string& line : run.capture->Lines()) fuzz::ExpectOneLine(line);
    // An empty text is a fresh installation's, and stored anew without a word.
    const int storageLines = run.capture->CountStartingWith("[storage] ");
    if (rejected && !text.empty() && storageLines != 1)
        fuzz::Fail("a record set aside without its one line",
                   std::to_string(storageLines) + " lines");
    return 0;
}
