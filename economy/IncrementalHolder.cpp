#include "economy/IncrementalHolder.h"

#include <algorithm>
#include <memory>
#include <string>

#include "economy/IncrementalButton.h"
#include "economy/ScoreShow.h"
#include "platform/core/Engine.h"
#include "platform/core/Numbers.h"
#include "platform/storage/Json.h"
#include "platform/storage/Unreadable.h"
#include "platform/ui/Text.h"
#include "race/TrackDataHolder.h"
#include "race/TrackManager.h"

void IncrementalHolder::SaveOncePerFrame(engine::Engine& engine) {
    // The hooks stay with the engine, which may outlive the holder or go first: they reach the
    // holder only while it holds this link, and a later engine takes the holder over.
    _frameLink = std::make_shared<IncrementalHolder*>(this);
    _inFrame = false;
    const std::weak_ptr<IncrementalHolder*> link = _frameLink;
    engine.AddFrameHook(engine::FrameStage::Begin, [link] {
        if (const auto holder = link.lock()) (*holder)->_inFrame = true;
    });
    // The camera rig's stage follows the routines and the tweens and comes before the frame's
    // end, where the store commits.
    engine.AddFrameHook(engine::FrameStage::CameraRig, [link] {
        if (const auto holder = link.lock()) (*holder)->FrameEnds();
    });
}

void IncrementalHolder::FrameEnds() {
    _inFrame = false;
    if (!_changed) return;
    _changed = false;
    Save();
}

void IncrementalHolder::SaveChange() {
    if (_inFrame) {
        _changed = true;
    } else {
        Save();
    }
}

void IncrementalHolder::SetMoneyText(engine::Ref<ui::Text> text) {
    _moneyText = std::move(text);
    UpdateText();
}

void IncrementalHolder::SetUpdateText(std::function<void()> updateText) {
    _updateText = std::move(updateText);
}

IncrementalData* IncrementalHolder::Record(int32_t position) {
    if (position < 0 || static_cast<size_t>(position) >= incrementalDatas.size()) return nullptr;
    return &incrementalDatas[static_cast<size_t>(position)];
}

void IncrementalHolder::UpdateText() {
    // The label belongs to a scene; between scenes there is none to write.
    if (ui::Text* label = _moneyText.Get()) label->SetText(ScoreShow(static_cast<float>(money)));
}

void IncrementalHolder::ClosingSteps() {
    UpdateText();
    CheckIncrementable();
    SaveChange();
}

void IncrementalHolder::IncreaseMoney(int32_t value) {
    _guessEarnings = engine::SaturatingAdd(_guessEarnings, value);
    ClosingSteps();
}

void IncrementalHolder::IncreaseMoney() {
    _storage.log.Write("increase money");
    if (const IncrementalData* earnings = Record(kEarningsPerBall)) {
        const int32_t perTrack = engine::SaturateToInt32(earnings->currentValue);
        // A store that lost every unlock reports track -1; that earns nothing rather than a debt.
        const int32_t lastTrack = std::max(0, trackDataHolder.LastUnlockedTrackIndex());
        _trackEarnings =
            engine::SaturatingAdd(_trackEarnings, engine::SaturatingMul(perTrack, lastTrack));
    } else {
        _storage.log.Write("[economy] no earnings-per-ball upgrade: no track earnings");
    }
    ClosingSteps();
}

void IncrementalHolder::DecreaseMoney(int32_t value) {
    money = engine::SaturatingSub(money, value);
    ClosingSteps();
}

void IncrementalHolder::GrantMoney(float multiplier) {
    // Money 100 with pools of 40 and 25 becomes 165. The pools are emptied right after, so a
    // second call pays nothing more.
    money = engine::SaturatingAdd(money, engine::SaturatingAdd(_guessEarnings, _trackEarnings));
    _guessEarnings = 0;
    _trackEarnings = 0;
    ClosingSteps();
}

void IncrementalHolder::GrinderLevelUpIncreaseMoney() {
    const IncrementalData* ball = Record(kNextBall);
    if (!ball) {
        _storage.log.Write("[economy] no ball upgrade: no bonus");
        return;
    }
    const float v = ball->currentValue / 5.0f;
    const auto h = static_cast<float>(_storage.preferences.GetInt(kHelenOpenedKey, 0));
    const int32_t g = _storage.preferences.GetInt(kGrinderTableIndexKey, 0);
    const float a = (v / 100.0f) * 30.0f * h;
    float c = v;
    float b = 0.0f;
    if (g != 0) {
        c = v + (v / 100.0f) * 25.0f * static_cast<float>(g);
        if (g == 2) b = (c / 100.0f) * 25.0f;
    }
    money = engine::SaturatingAdd(money, engine::SaturateToInt32(a + (c + b)));
    CheckIncrementable();
    SaveChange();
}

void IncrementalHolder::Increment(int index, bool isFree) {
    IncrementalData* found = Record(index);
    if (!found) {
        _storage.log.Write("[economy] no upgrade at position " + std::to_string(index));
        return;
    }
    IncrementalData& record = *found;
    if (!isFree) money = engine::SaturatingSub(money, record.currentCost);
    record.Increment();
    if (_updateText) _updateText();
    UpdateText();
    if (IncrementalButton* button = record.incrementalButton.Get()) button->UpdateTexts();
    CheckIncrementable();
    SaveChange();
}

void IncrementalHolder::InitIncrementables() {
    engine::Log& log = _storage.log;
    if (IncrementalData* track = Record(kNextTrack)) {
        track->OnIncrement = [&log] {
            engine::CallThrough(log, TrackManager::Instance, &TrackManager::UnlockNextTrack);
        };
    }
    if (IncrementalData* ball = Record(kNextBall)) {
        ball->OnIncrement = [&log] {
            engine::CallThrough(log, TrackManager::Instance, &TrackManager::UnlockNextBall);
        };
    }
}

void IncrementalHolder::CheckIncrementable() {
    engine::Log& log = _storage.log;
    for (int32_t position = 0; position < kUpgradeRecords; ++position) {
        IncrementalData* record = Record(position);
        if (!record) break;
        bool available = false;
        if (position == kNextTrack) {
            available =
                engine::CallThrough(log, TrackManager::Instance, &TrackManager::CanUnlockNextTrack);
        } else if (position == kNextBall) {
            available =
                engine::CallThrough(log, TrackManager::Instance, &TrackManager::CanUnlockNextBall);
        }
        record->CheckIncrementable(money, available ? 1 : 0);
    }
}

void IncrementalHolder::Save() {
    _storage.preferences.SetString(kSaveKey,
                                   storage::ToJson(IncrementalSaveObject(money, incrementalDatas)));
}

void IncrementalHolder::Load() {
    // The default makes a missing entry look like an empty one, and both lead to storing the
    // authored values.
    const std::string text = _storage.preferences.GetString(kSaveKey, "");
    bool rewrite = false;
    if (text.empty()) {
        Save();
    } else {
        rewrite = LoadSaved(text);
    }
    InitIncrementables();
    CheckIncrementable();
    // Waits until the flags have been recomputed, since they are saved too.
    if (rewrite) Save();
}

bool IncrementalHolder::LoadSaved(const std::string& text) {
    // A new save object, so members the text lacks read as 0; a member that does not read keeps
    // the value in play, so one damaged number costs nothing else.
    const auto saved = storage::FromJson(text, IncrementalSaveObject(money, incrementalDatas));
    if (!saved) {
        // The authored money and records stay; the next change writes a clean entry.
        storage::SetAsideUnreadableEntry(_storage, kSaveKey, text, saved.ErrorMessage());
        return false;
    }
    money = saved->record.money;
    // Matched by position. A record added after the save keeps its authored values; saved
    // entries past the list are ignored.
    const std::vector<IncrementalData>& savedDatas = saved->record.incrementalDatas;
    for (size_t i = 0; i < incrementalDatas.size(); ++i) {
        if (i < savedDatas.size()) incrementalDatas[i].LoadValues(savedDatas[i]);
        // A button that started before the load still shows the old numbers; one that starts later
        // fills its own texts in OnStart.
        if (IncrementalButton* button = incrementalDatas[i].incrementalButton.Get())
            button->UpdateTexts();
    }
    // The text is set aside only when some member did not read, and Load overwrites the stored
    // entry only if that reports success.
    return !saved->unreadMembers.empty() &&
           storage::KeepEntryWithUnreadMembers(_storage, kSaveKey, text, saved->unreadMembers);
}
