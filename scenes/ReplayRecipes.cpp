#include "scenes/ReplayRecipes.h"

#include "betting/BetManager.h"
#include "flow/UIManager.h"
#include "platform/camera/OutputCamera.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "replay/RacePlayback.h"
#include "replay/RaceRecorder.h"
#include "replay/ReplayScreen.h"
#include "scenes/UiPieces.h"
#include "standings/CameraManager.h"

namespace {

// Anchored to the bottom middle of the screen.
ui::RectPlacement FromBottom(glm::vec2 centre, glm::vec2 size) {
    ui::RectPlacement placement = Centred(centre, size);
    placement.anchorMin = placement.anchorMax = {0.5f, 0.0f};
    return placement;
}

// Anchored to the top middle of the screen.
ui::RectPlacement FromTop(glm::vec2 centre, glm::vec2 size) {
    ui::RectPlacement placement = Centred(centre, size);
    placement.anchorMin = placement.anchorMax = {0.5f, 1.0f};
    return placement;
}

}  // namespace

ReplayScreen& BuildReplay(engine::Engine& engine, engine::SceneObject& canvas,
                          const CameraManager& director, const UIManager& flow,
                          RaceRecordings* recordings, const std::vector<BallData>& roster) {
    camera::OutputCamera* output =
        director.GetObject().GetComponentInChildren<camera::OutputCamera>();
    if (recordings) {
        auto& recorder =
            engine.CreateObject("RaceRecorder").AddComponent<RaceRecorder>(*recordings);
        recorder.camera = output;
    }
    auto& playback = engine.CreateObject("RacePlayback").AddComponent<RacePlayback>();
    playback.camera = output;
    playback.roster = &roster;

    engine::SceneObject& object = UiGroup(engine, canvas, "Replay");
    auto& screen = object.AddComponent<ReplayScreen>(recordings);
    screen.playback = playback;

    // Beside the bets, between races.
    ui::Button& replay = UiButton(engine, object, "ReplayButton", "Replay",
                                  FromBottom({360.0f, 440.0f}, {300.0f, 140.0f}));
    screen.replayButton = replay;

    // Over the whole screen while a race plays again: clear, but it keeps the clicks from the
    // standings' follow buttons, which have no race to follow.
    engine::SceneObject& overlay = UiPanel(engine, object, "ReplayOverlay");
    overlay.GetComponent<ui::Image>()->SetColor(glm::vec4(0.0f));
    // Under the level's bar, right of the standings rows, which run down the left.
    ui::Text& title = UiLabel(engine, overlay, "Title", "Replay",
                              FromTop({210.0f, -200.0f}, {560.0f, 80.0f}), 52.0f);
    title.SetStyle(ui::FontStyle::Bold);
    title.SetColor(look::kGold);
    ui::Text& slowMotion = UiLabel(engine, overlay, "SlowMotion", "Photo finish 0.25x",
                                   FromTop({210.0f, -290.0f}, {560.0f, 80.0f}), 48.0f);
    slowMotion.SetStyle(ui::FontStyle::Bold);
    slowMotion.SetColor(look::kGold);
    ui::Button& speed = UiButton(engine, overlay, "SpeedButton", "1x",
                                 FromBottom({-220.0f, 160.0f}, {360.0f, 150.0f}));
    Paint(speed, look::kAccent);
    ui::Button& close = UiButton(engine, overlay, "CloseButton", "Close",
                                 FromBottom({220.0f, 160.0f}, {360.0f, 150.0f}));
    Paint(close, look::kStop);
    screen.overlay = overlay;
    screen.titleText = title;
    screen.slowMotionText = slowMotion;
    screen.speedButton = speed;
    screen.closeButton = close;

    const UIManager::UIPanels& panels = flow.uIPanels;
    screen.startButton = panels.startButton->GetObject();
    screen.betPanel = panels.betManager->panel;
    // The level's bar with the money stays: its coin starts its bob from a point drawn from the
    // game's random generator each time it is shown, and a replay draws nothing from it.
    screen.levelControls = {panels.startButton->GetObject(), panels.betManager->GetObject(),
                            panels.incrementalPanel};
    return screen;
}
