#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "economy/IncrementalData.h"
#include "platform/core/Ref.h"
#include "platform/storage/Fields.h"
#include "platform/storage/Storage.h"

class TrackDataHolder;
namespace engine {
class Engine;
}
namespace ui {
class Text;
}

// The player's money, the earnings of the race not yet paid out, and the upgrade records.
// Records have fixed roles by position (kNextTrack, kNextBall, kEarningsPerBall). Every change of
// money, earnings or records refreshes the money label and the availability of every upgrade,
// and rewrites "IncrementalSave" at once; the earnings themselves are never saved. Hooked to the
// game's frames (SaveOncePerFrame), the changes of one frame are written together, once, before
// the store commits the frame: the store ends each frame holding what it would have held.
class IncrementalHolder {
public:
    // The records' roles by position: the next track, one more ball, and the track earnings per
    // spawned ball and unlocked track. The content holds at least these kUpgradeRecords.
    static constexpr int32_t kNextTrack = 0;
    static constexpr int32_t kNextBall = 1;
    static constexpr int32_t kEarningsPerBall = 2;
    static constexpr int32_t kUpgradeRecords = 3;

    // The game never takes money below 0: bets and upgrades are offered only while it suffices.
    static constexpr storage::Range<int32_t> kMoney{0, std::numeric_limits<int32_t>::max()};

    // What "IncrementalSave" holds: the money, then every record in list order.
    struct IncrementalSaveObject {
        int32_t money = 0;
        std::vector<IncrementalData> incrementalDatas;

        IncrementalSaveObject() = default;
        IncrementalSaveObject(int32_t money, std::vector<IncrementalData> incrementalDatas)
            : money(money), incrementalDatas(std::move(incrementalDatas)) {}

        static auto Fields() {
            using R = IncrementalSaveObject;
            return std::tuple{storage::Field{"money", &R::money, kMoney},
                              storage::Field{"incrementalDatas", &R::incrementalDatas}};
        }
    };

    static constexpr const char* kSaveKey = "IncrementalSave";
    // Read for the level-up bonus, never written by the game.
    static constexpr const char* kHelenOpenedKey = "HelenOpened";
    static constexpr const char* kGrinderTableIndexKey = "GrinderTableIndex";

    // The track data is read for the index of the last unlocked track, which scales every
    // spawned ball's earnings; it outlives the holder.
    IncrementalHolder(const storage::Storage& storage, TrackDataHolder& trackDataHolder)
        : trackDataHolder(trackDataHolder), _storage(storage) {}
    IncrementalHolder(const IncrementalHolder&) = delete;
    IncrementalHolder& operator=(const IncrementalHolder&) = delete;

    int32_t money = 0;
    TrackDataHolder& trackDataHolder;
    std::vector<IncrementalData> incrementalDatas;

    [[nodiscard]] int32_t Money() const { return money; }
    [[nodiscard]] int32_t TrackEarnings() const { return _trackEarnings; }
    [[nodiscard]] int32_t GuessEarnings() const { return _guessEarnings; }

    // Stores the label and writes the money into it at once.
    void SetMoneyText(engine::Ref<ui::Text> text);
    // Run after every upgrade purchase.
    void SetUpdateText(std::function<void()> updateText);

    // A bet's payout: into the guess earnings, not the money.
    void IncreaseMoney(int32_t value);
    // One spawned ball's track earnings.
    void IncreaseMoney();
    void DecreaseMoney(int32_t value);
    // Pays both earnings into the money; the multiplier does not change the payout.
    void GrantMoney(float multiplier);
    // Kept for a control bound on the scene: a level-up bonus from the ball upgrade's value and
    // the "HelenOpened" and "GrinderTableIndex" preferences. Nothing in the game pays it.
    void GrinderLevelUpIncreaseMoney();
    void Increment(int index, bool isFree);
    void CheckIncrementable();

    void Save();
    // From now on a change during a frame of `engine` waits, and the frame's changes are saved
    // once when its game work is done: after its routines and tweens, before its destructions
    // and scene load (whose changes are saved at once), all within the frame the store commits
    // together. A race start at a thousand balls changes the money a thousand times in one
    // frame. Changes between frames are saved at once. Either may go first; a later call, for
    // another engine, moves the hooks to it.
    void SaveOncePerFrame(engine::Engine& engine);
    // Money and records from "IncrementalSave"; a fresh installation stores the authored ones.
    // A save with members that do not read is written again once loaded, its text kept aside.
    void Load();

private:
    // The record at a role's position, or none in a list too short to have it.
    [[nodiscard]] IncrementalData* Record(int32_t position);
    void UpdateText();
    // True when some members did not read and the text has been kept aside.
    bool LoadSaved(const std::string& text);
    void InitIncrementables();
    void ClosingSteps();
    // Save, or within a frame of SaveOncePerFrame, the save of the frame's end.
    void SaveChange();
    void FrameEnds();

    storage::Storage _storage;
    std::function<void()> _updateText;
    engine::Ref<ui::Text> _moneyText;
    int32_t _trackEarnings = 0;
    int32_t _guessEarnings = 0;
    // SaveOncePerFrame: the hooks' way to the holder, whether a frame is under way, and whether a
    // change of it waits to be saved.
    std::shared_ptr<IncrementalHolder*> _frameLink;
    bool _inFrame = false;
    bool _changed = false;
};
