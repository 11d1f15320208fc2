#pragma once

#include <cstdint>
#include <functional>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class IncrementalData;
class IncrementalHolder;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui

// One button of the upgrades panel: shows an upgrade's level, next level and price, is
// clickable only while the upgrade can be bought, and buys a level on a click with a soft
// haptic tap and a short squash.
class IncrementalButton : public engine::Behaviour {
public:
    // Ad is kept for buying a level by watching an ad, which the game does not offer yet: the
    // refresh never picks it, and its click does nothing.
    enum class ButtonState : int32_t { None = 0, Normal = 1, Disabled = 2, Ad = 3 };

    explicit IncrementalButton(IncrementalHolder& incrementalHolder)
        : _incrementalHolder(incrementalHolder) {}

    // Position of the shown record in the holder's list.
    int32_t index = 0;
    engine::Ref<ui::Text> incrementalLevelText;
    engine::Ref<ui::Text> incrementalNextLevelText;
    engine::Ref<ui::Text> incrementalCostText;
    engine::Ref<ui::Image> adImage;

    void UpdateTexts();
    // Freeze and release the per-frame refresh, kept for controls and animations bound on the
    // scene; nothing in the game freezes it.
    void Disable() { _enabled = false; }
    void Enable() { _enabled = true; }
    // The rewarded-ad purchase is not offered yet: its click does nothing.
    void IncrementWithAd() {}

    [[nodiscard]] ButtonState State() const { return _buttonState; }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

private:
    // The state the per-frame refresh picks for the record as it stands now.
    [[nodiscard]] ButtonState RefreshedState() const;
    void ChangeButtonStatus(ButtonState buttonState);
    void OnClicked();
    void Increment();
    // Kept for the ad purchase: the level a watched ad would buy, without paying. Nothing calls
    // it yet.
    void IncrementFree();
    void PlaySoftTap();

    IncrementalHolder& _incrementalHolder;
    // Points into the holder's list, which keeps its length for the life of the app.
    IncrementalData* _incrementalData = nullptr;
    engine::Ref<ui::Button> _button;
    bool _enabled = true;
    ButtonState _buttonState = ButtonState::None;
    std::function<void()> _increment;
};
