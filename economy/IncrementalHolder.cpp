#include "economy/IncrementalHolder.h"

#include <algorithm>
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

namespace {

constexpr size_t kNextTrack = 0;
constexpr size_t kNextBall = 1;
constexpr size_t kEarningsPerBall = 2;

}  // namespace

IncrementalHolder::~IncrementalHolder() {
    if (!_frames) return;
    _frames->RemoveFrameHook(_frameBegins);
    _frames->RemoveFrameHook(_frameSaves);
}

void IncrementalHolder::SaveOncePerFrame(engine::Engine& engine) {
    if (_frames) return;
    _frames = &engine;
    _frameBegins = engine.AddFrameHook(engine::FrameStage::Begin, [this] { _inFrame = true; });
    // The camera rig's stage follows the routines and the tweens and comes before the frame's
    // end, where the store commits.
    _frameSaves = engine.AddFrameHook(engine::FrameStage::CameraRig, [this] {
        _inFrame = false;
        if (!_changed) return;
        _changed = false;
        Save();
    });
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
    if (incrementalDatas.size() > kEarningsPerBall) {
        const int32_t perTrack =
            engine::SaturateToInt32(incrementalDatas[kEarningsPerBall].currentValue);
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
    money = engine::SaturatingAdd(money, engine::SaturatingAdd(_guessEarnings, _trackEarnings));
    _guessEarnings = 0;
    _trackEarnings = 0;
    ClosingSteps();
}

void IncrementalHolder::GrinderLevelUpIncreaseMoney() {
    if (incrementalDatas.size() <= kNextBall) {
        _storage.log.Write("[economy] no ball upgrade: no bonus");
        return;
    }
    const float v = incrementalDatas[kNextBall].currentValue / 5.0f;
    const auto h = static_cast<float>(_storage.preferences.GetInt("HelenOpened", 0));
    const int32_t g = _storage.preferences.GetInt("GrinderTableIndex", 0);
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
    if (index < 0 || static_cast<size_t>(index) >= incrementalDatas.size()) {
        _storage.log.Write("[economy] no upgrade at position " + std::to_string(index));
        return;
    }
    IncrementalData& record = incrementalDatas[static_cast<size_t>(index)];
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
    if (incrementalDatas.size() > kNextTrack) {
        incrementalDatas[kNextTrack].OnIncrement = [&log] {
            engine::CallThrough(log, TrackManager::Instance, &TrackManager::UnlockNextTrack);
        };
    }
    if (incrementalDatas.size() > kNextBall) {
        incrementalDatas[kNextBall].OnIncrement = [&log] {
            engine::CallThrough(log, TrackManager::Instance, &TrackManager::UnlockNextBall);
        };
    }
}

void IncrementalHolder::CheckIncrementable() {
    engine::Log& log = _storage.log;
    const size_t refreshed = std::min(incrementalDatas.size(), kEarningsPerBall + 1);
    for (size_t i = 0; i < refreshed; ++i) {
        bool available = false;
        if (i == kNextTrack) {
            available =
                engine::CallThrough(log, TrackManager::Instance, &TrackManager::CanUnlockNextTrack);
        } else if (i == kNextBall) {
            available =
                engine::CallThrough(log, TrackManager::Instance, &TrackManager::CanUnlockNextBall);
        }
        incrementalDatas[i].CheckIncrementable(money, available ? 1 : 0);
    }
}

void IncrementalHolder::Save() {
    _storage.preferences.SetString(kSaveKey,
                                   storage::ToJson(IncrementalSaveObject(money, incrementalDatas)));
}

void IncrementalHolder::Load() {
    const std::string text = _storage.preferences.GetString(kSaveKey, "");
    bool rewrite = false;
    if (text.empty()) {
        Save();
    } else {
        rewrite = LoadSaved(text);
    }
    InitIncrementables();
    CheckIncrementable();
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
        if (IncrementalButton* button = incrementalDatas[i].incrementalButton.Get())
            button->UpdateTexts();
    }
    return !saved->unreadMembers.empty() &&
           storage::KeepEntryWithUnreadMembers(_storage, kSaveKey, text, saved->unreadMembers);
}
