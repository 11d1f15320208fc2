#pragma once

#include "platform/core/SceneObject.h"
#include "platform/storage/Storage.h"

namespace engine {
class Engine;
}
class PauseControl;
class PlayerSettings;
class SettingsPanel;
class StakeResults;
class UIManager;
class WinnerBanner;

// What the level scene offers the player beside the game itself, each on the screens the flow
// controller `flow` shows: the gear and the pause button in the in-game bar, the paused
// overlay, the winner's banner, the stakes' results on the level-end panel, the settings panel
// over every screen, the keyboard's focus on the bar and the panel, and following a ball the
// player taps. Built after the level's other screens (the ranking board among them), so that the
// banner and the panel lie over them all.
struct PlayerControls {
    SettingsPanel& settings;
    PauseControl& pause;
    WinnerBanner& banner;
    StakeResults& stakes;
};
PlayerControls BuildPlayerControls(engine::Engine& engine, engine::SceneObject& canvas,
                                   UIManager& flow, PlayerSettings& settings,
                                   const storage::Storage& storage);
