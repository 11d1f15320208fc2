#pragma once

#include <functional>
#include <glm/vec4.hpp>
#include <vector>

#include "flow/PlayerSettings.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/storage/Storage.h"

namespace ui {
class Button;
class Text;
}  // namespace ui

// The settings panel that the gear of the in-game bar opens: sound on or off and its volume,
// the music, haptics, the game speed, the balls' markings and full screen. Every change is in
// force at once and saved (see PlayerSettings); full screen is the window's own switch, shared
// with F11, and greyed where there is no window. The panel puts the saved settings in force
// when its scene is made, and works while the game is paused.
class SettingsPanel : public engine::Behaviour {
public:
    // Tenths of full volume a step of the volume buttons moves.
    static constexpr int kVolumeSteps = 10;

    SettingsPanel(PlayerSettings& settings, const storage::Storage& storage)
        : settings_(settings), storage_(storage) {
        RunWhilePaused();
    }

    // Set by the scene.
    engine::Ref<ui::Button> openButton;
    engine::Ref<engine::SceneObject> panel;
    engine::Ref<ui::Button> closeButton;
    // Switches: each button's caption reads On or Off.
    engine::Ref<ui::Button> sound;
    engine::Ref<ui::Button> music;
    engine::Ref<ui::Button> haptics;
    engine::Ref<ui::Button> markings;
    engine::Ref<ui::Button> fullscreen;
    engine::Ref<ui::Button> volumeDown;
    engine::Ref<ui::Button> volumeUp;
    engine::Ref<ui::Text> volumeText;
    // One per entry of PlayerSettings::kSpeeds, in that order.
    std::vector<engine::Ref<ui::Button>> speedButtons;
    // A switch that is on, and the game speed in play; a switch that is off, and the others.
    glm::vec4 onColor{1.0f};
    glm::vec4 offColor{1.0f};

    void Open();
    void Close();
    [[nodiscard]] bool IsOpen() const;
    [[nodiscard]] const PlayerSettings& Settings() const { return settings_; }

protected:
    void OnCreate() override;
    void OnStart() override;
    // Keeps the full-screen switch as the window is, whatever switched it.
    void OnFrame() override;

private:
    void Change(const std::function<void(PlayerSettings&)>& change);
    void StepVolume(int tenths);
    void ShowSettings();
    void ShowSwitch(ui::Button& button, bool on);

    PlayerSettings& settings_;
    storage::Storage storage_;
};
