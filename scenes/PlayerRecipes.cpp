/*
 * Adds to a finished level screen the controls a player uses around the race: bar buttons for
 * settings and pause, the paused overlay, the winner banner, the stake list and the settings
 * panel. The helper functions build the objects, hidden where they should start hidden, and hand
 * references to the components that run them, so the code here is layout and wiring. The bar
 * buttons come first because the paused overlay and the settings panel are both wired to them. The
 * rest hangs on panels of the flow controller, which must already exist. Things built later on the
 * canvas are drawn over earlier ones.
 */
#include "scenes/PlayerRecipes.h"

#include <string>
#include <vector>

#include "betting/StakeResults.h"
#include "economy/LevelEndPanel.h"
#include "flow/EscapeKey.h"
#include "flow/PauseControl.h"
#include "flow/PlayerSettings.h"
#include "flow/SettingsPanel.h"
#include "flow/UIManager.h"
#include "flow/WinnerBanner.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/Text.h"
#include "scenes/LevelUiRecipes.h"
#include "scenes/UiPieces.h"
#include "standings/BallPicker.h"

namespace {

// How far the keyboard's halo reaches round the button it marks.
constexpr float kHaloMargin = 8.0f;
// Ten units less than the bar above and below, as the bar is 120 high.
constexpr glm::vec2 kBarButtonSize{100.0f, 100.0f};
constexpr glm::vec2 kSwitchSize{240.0f, 110.0f};
constexpr glm::vec2 kStepSize{110.0f, 110.0f};
constexpr float kSettingsRowStep = 140.0f;
// The rows are made once, however many stakes a race has. With eight, the last is centred at -480
// - 62 * 7 = -914; one more would reach 62 units further down.
constexpr int kStakeRows = 8;

// A button that the keyboard can reach, with the halo that shows it has the focus, drawn just
// under it.
ui::KeyboardFocus::Entry FocusableButton(engine::Engine& engine, engine::SceneObject& parent,
                                         const std::string& name, const std::string& caption,
                                         ui::RectPlacement placement) {
    ui::RectPlacement around = placement;
    // The margin counts twice because sizeDelta is the whole width and height: a 100 by 100 button
    // gets a halo of 116 by 116, which shows 8 units on every side.
    around.sizeDelta += glm::vec2(2.0f * kHaloMargin);
    engine::SceneObject& halo = UiGroup(engine, parent, name + "Focus", around);
    auto& glow = halo.AddComponent<ui::Image>();
    glow.SetColor(look::kGold);
    glow.SetCornerRadius(36.0f);
    // The halo reaches past its button, so without this it would catch clicks just outside it.
    glow.SetRaycastTarget(false);
    halo.SetActive(false);
    // Built after the halo, since siblings are drawn in build order and the halo would otherwise
    // cover the button's face.
    ui::Button& button = UiButton(engine, parent, name, caption, placement);
    return {button, halo};
}

// Placed from the top edge's middle, as the in-game bar's controls are.
ui::RectPlacement InTheBar(float x) {
    ui::RectPlacement placement = Centred({x, -kTopBarHeight / 2.0f}, kBarButtonSize);
    // Centred anchors to the parent's middle, so the anchors are moved to the top edge afterwards;
    // y = -60 is then the middle of the 120-unit bar whatever the screen's height.
    placement.anchorMin = placement.anchorMax = {0.5f, 1.0f};
    return placement;
}

// The glass under the in-game bar, which stays in view over it.
ui::RectPlacement BelowTheBar() {
    ui::RectPlacement placement = ui::RectPlacement::Fill();
    // With the pivot on the bottom edge, the negative height below comes off the top alone. A
    // pivot in the middle would take 60 units from each end, leaving a gap at the bottom and
    // covering half the bar.
    placement.pivot = {0.5f, 0.0f};
    placement.sizeDelta = {0.0f, -kTopBarHeight};
    return placement;
}

// Keeps halo and button together, because the paused overlay puts both entries into its own
// keyboard list while the settings panel needs just the gear's button.
struct BarButtons {
    ui::KeyboardFocus::Entry gear;
    ui::KeyboardFocus::Entry pause;
};

// The pause button (shown during a race) and the gear, in the bar between the level and the
// money, the keyboard's Tab reaching both.
BarButtons BuildBarButtons(engine::Engine& engine, engine::SceneObject& inGamePanel) {
    engine::SceneObject& group = UiGroup(engine, inGamePanel, "BarButtons");
    // The gear spans -30 to 70 and the pause button -150 to -50, which fits between the level
    // label's right edge at -150 and the coin's left edge at 110. The two halos still have 4 units
    // between them.
    BarButtons built{FocusableButton(engine, group, "SettingsButton", "\u2699", InTheBar(20.0f)),
                     FocusableButton(engine, group, "PauseButton", "II", InTheBar(-100.0f))};
    Paint(*built.gear.button, look::kRow);
    Paint(*built.pause.button, look::kRow);
    built.pause.button->GetObject().SetActive(false);
    return built;
}

// Builds the overlay, the keyboard list for the bar and the component that ties them together. The
// overlay leaves the bar uncovered, so the pause button and the gear can still be clicked while it
// shows.
PauseControl& BuildPausedOverlay(engine::Engine& engine, engine::SceneObject& canvas,
                                 const BarButtons& bar) {
    engine::SceneObject& overlay = UiPanel(engine, canvas, "PausedPanel", BelowTheBar());
    // A lighter glass than the panels', so that the race shows as it stopped.
    Paint(overlay, glm::vec4(glm::vec3(look::kPanel), 0.6f));
    // Placed from the canvas's centre, as the panel's centre lies half the bar below it.
    const float centre = kTopBarHeight / 2.0f;
    // In the panel's own units this is 60 + 250 = 310, which lands 250 above the canvas's centre.
    UiLabel(engine, overlay, "Title", "Paused", Centred({0.0f, centre + 250.0f}, {900.0f, 160.0f}),
            110.0f)
        .SetStyle(ui::FontStyle::Bold);
    const ui::KeyboardFocus::Entry resume = FocusableButton(
        engine, overlay, "ResumeButton", "Resume", Centred({0.0f, centre}, {500.0f, 180.0f}));
    Paint(*resume.button, look::kGo);
    UiLabel(engine, overlay, "Hint", "P goes on too",
            Centred({0.0f, centre - 180.0f}, {800.0f, 80.0f}), 44.0f)
        .SetColor(look::kSoftText);
    overlay.SetActive(false);
    // One way through for the keys, the overlay's button first while it shows.
    auto& keys = engine.CreateObject("BarKeys").AddComponent<ui::KeyboardFocus>();
    keys.entries = {resume, bar.pause, bar.gear};

    // Lives on an object of its own rather than on the overlay, so that hiding the overlay does
    // not switch off the component that has to show it again.
    auto& pause = engine.CreateObject("PauseControl").AddComponent<PauseControl>();
    pause.pauseButton = bar.pause.button;
    pause.pauseCaption = bar.pause.button->GetObject().GetComponent<ui::Text>();
    pause.overlay = overlay;
    pause.resumeButton = resume.button;
    return pause;
}

// Under the upper rows of the standings, over the level-end panel's earnings.
WinnerBanner& BuildWinnerBanner(engine::Engine& engine, engine::SceneObject& canvas,
                                const LevelEndPanel& levelEnd) {
    // Spans 310 to 420, just clear of the track earnings label, whose top is at 300.
    engine::SceneObject& band =
        UiPanel(engine, canvas, "WinnerBanner", Centred({0.0f, 365.0f}, {760.0f, 110.0f}));
    Paint(band, look::kGold);
    // Half the band's height, which makes its ends round.
    band.GetComponent<ui::Image>()->SetCornerRadius(55.0f);
    band.GetComponent<ui::Image>()->SetRaycastTarget(false);
    engine::SceneObject& swatch =
        UiGroup(engine, band, "Swatch", Centred({-310.0f, 0.0f}, {90.0f, 90.0f}));
    auto& picture = swatch.AddComponent<ui::Image>();
    picture.SetRaycastTarget(false);
    auto& words =
        UiLabel(engine, band, "Words", "", Centred({50.0f, 0.0f}, {580.0f, 100.0f}), 66.0f);
    words.SetStyle(ui::FontStyle::Bold);
    words.SetColor(look::kDarkText);
    band.SetActive(false);

    // Kept off the band for the same reason as the pause control: the band starts inactive.
    auto& banner = engine.CreateObject("WinnerBannerControl").AddComponent<WinnerBanner>();
    banner.banner = band;
    banner.text = words;
    banner.swatch = picture;
    banner.levelEndPanel = levelEnd.GetObject();
    return banner;
}

// Below the claim button: who won, then a line per stake.
StakeResults& BuildStakeResults(engine::Engine& engine, LevelEndPanel& levelEnd) {
    // A child of the level-end panel, so it appears and disappears with it and needs no hiding of
    // its own.
    engine::SceneObject& list = UiGroup(engine, levelEnd.GetObject(), "StakeResults");
    auto& results = list.AddComponent<StakeResults>();
    results.heading =
        UiLabel(engine, list, "Heading", "", Centred({0.0f, -410.0f}, {960.0f, 70.0f}), 46.0f);
    results.heading->SetStyle(ui::FontStyle::Bold);
    for (int i = 0; i < kStakeRows; ++i) {
        // Rows are 58 high at a step of 62, so 4 units separate them. The first one's top is at
        // -451, just under the heading, which ends at -445.
        const float y = -480.0f - 62.0f * static_cast<float>(i);
        engine::SceneObject& row =
            UiGroup(engine, list, "Stake" + std::to_string(i), Centred({0.0f, y}, {900.0f, 58.0f}));
        engine::SceneObject& swatch =
            UiGroup(engine, row, "Swatch", Centred({-390.0f, 0.0f}, {54.0f, 54.0f}));
        // The columns fill the row from left to right without overlapping: swatch -417 to -363,
        // name -350 to -50, stake -40 to 160, result 160 to 440. Widening one means moving its
        // neighbours.
        StakeResults::Row line;
        line.row = row;
        line.swatch = swatch.AddComponent<ui::Image>();
        line.swatch->SetRaycastTarget(false);
        line.name =
            UiLabel(engine, row, "Name", "", Centred({-200.0f, 0.0f}, {300.0f, 58.0f}), 40.0f);
        line.name->SetAlignment(ui::TextAlignment::MiddleLeft);
        line.stake =
            UiLabel(engine, row, "Stake", "", Centred({60.0f, 0.0f}, {200.0f, 58.0f}), 40.0f);
        line.stake->SetColor(look::kSoftText);
        line.result =
            UiLabel(engine, row, "Result", "", Centred({300.0f, 0.0f}, {280.0f, 58.0f}), 40.0f);
        line.result->SetStyle(ui::FontStyle::Bold);
        // Rows are stored from top to bottom, so the index in the list is also the place on the
        // screen.
        results.rows.push_back(line);
    }
    results.wonColor = look::kGold;
    results.lostColor = look::kStop;
    return results;
}

// One row of the settings panel: what it sets on the left, its controls on the right.
void SettingsRowLabel(engine::Engine& engine, engine::SceneObject& panel, const std::string& name,
                      const std::string& words, float y) {
    ui::Text& label = UiLabel(engine, panel, name + "Label", words,
                              Centred({-200.0f, y}, {480.0f, 100.0f}), 56.0f);
    label.SetAlignment(ui::TextAlignment::MiddleLeft);
}

// Uses two objects: an outer one that stays active and carries the controller, and the panel
// inside it that is shown and hidden. The gear's button is passed on as the one that opens the
// panel.
SettingsPanel& BuildSettingsPanel(engine::Engine& engine, engine::SceneObject& canvas,
                                  const BarButtons& bar, PlayerSettings& settings,
                                  const storage::Storage& storage) {
    engine::SceneObject& object = engine.CreateObject("Settings", &canvas);
    object.AddComponent<ui::RectTransform>(ui::RectPlacement::Fill());
    engine::SceneObject& panel = UiPanel(engine, object, "SettingsPanel");
    UiLabel(engine, panel, "Title", "Settings", Centred({0.0f, 700.0f}, {900.0f, 140.0f}), 96.0f)
        .SetStyle(ui::FontStyle::Bold);

    auto& controller = object.AddComponent<SettingsPanel>(settings, storage);
    std::vector<ui::KeyboardFocus::Entry> focus;
    // Makes a button and also appends it to the keyboard list, so the order of the calls below is
    // the order of that list. The button reference is returned by value, because a reference into
    // the vector would dangle once it grows.
    const auto add = [&](const std::string& name, const std::string& caption, glm::vec2 centre,
                         glm::vec2 size) -> engine::Ref<ui::Button> {
        focus.push_back(FocusableButton(engine, panel, name, caption, Centred(centre, size)));
        return focus.back().button;
    };
    // Shared by the rows below and lowered by nextRow, so a row's label and controls must be built
    // before the next call. The seven rows run from 520 down to -320; an eighth at -460 would run
    // into the Done button, whose top is at -475.
    float y = 520.0f;
    const auto nextRow = [&y] { return y -= kSettingsRowStep; };
    SettingsRowLabel(engine, panel, "Sound", "Sound", y);
    controller.sound = add("SoundSwitch", "On", {270.0f, y}, kSwitchSize);
    nextRow();
    SettingsRowLabel(engine, panel, "Volume", "Volume", y);
    // Minus, percentage and plus touch exactly: 105 to 215, 215 to 325 and 325 to 435.
    controller.volumeDown = add("VolumeDown", "-", {160.0f, y}, kStepSize);
    controller.volumeText =
        UiLabel(engine, panel, "VolumeText", "100%", Centred({270.0f, y}, {110.0f, 100.0f}), 44.0f);
    controller.volumeUp = add("VolumeUp", "+", {380.0f, y}, kStepSize);
    nextRow();
    SettingsRowLabel(engine, panel, "Music", "Music", y);
    controller.music = add("MusicSwitch", "On", {270.0f, y}, kSwitchSize);
    nextRow();
    SettingsRowLabel(engine, panel, "Haptics", "Haptics", y);
    controller.haptics = add("HapticsSwitch", "On", {270.0f, y}, kSwitchSize);
    nextRow();
    SettingsRowLabel(engine, panel, "Speed", "Game speed", y);
    // Buttons are added in the order of kSpeeds, so the same index means the same speed in both.
    // They stand 140 apart and are 120 wide: centres 130, 270, 410 and so on.
    for (size_t i = 0; i < std::size(PlayerSettings::kSpeeds); ++i) {
        const std::string speed = std::to_string(PlayerSettings::kSpeeds[i]) + "x";
        controller.speedButtons.push_back(add("Speed" + speed, speed,
                                              {130.0f + 140.0f * static_cast<float>(i), y},
                                              {120.0f, 110.0f}));
    }
    nextRow();
    SettingsRowLabel(engine, panel, "Markings", "Ball markings", y);
    controller.markings = add("MarkingsSwitch", "Off", {270.0f, y}, kSwitchSize);
    nextRow();
    SettingsRowLabel(engine, panel, "Fullscreen", "Full screen", y);
    controller.fullscreen = add("FullscreenSwitch", "Off", {270.0f, y}, kSwitchSize);
    controller.closeButton = add("DoneButton", "Done", {0.0f, -560.0f}, {500.0f, 170.0f});
    Paint(*controller.closeButton, look::kGo);

    controller.openButton = bar.gear.button;
    controller.panel = panel;
    controller.onColor = look::kGo;
    controller.offColor = look::kRow;
    // Moves the list away, so any further button has to be added above this line to be reached by
    // the keyboard. Sitting on the panel itself, this focus component is switched off and on with
    // it.
    panel.AddComponent<ui::KeyboardFocus>().entries = std::move(focus);
    panel.SetActive(false);
    return controller;
}

}  // namespace

// Needs a flow controller from BuildLevelUi: the level-end panel is dereferenced unchecked, and
// BuildLoadingUi does not set one.
PlayerControls BuildPlayerControls(engine::Engine& engine, engine::SceneObject& canvas,
                                   UIManager& flow, PlayerSettings& settings,
                                   const storage::Storage& storage) {
    const BarButtons bar = BuildBarButtons(engine, *flow.uIPanels.inGamePanel);
    PauseControl& pause = BuildPausedOverlay(engine, canvas, bar);
    WinnerBanner& banner = BuildWinnerBanner(engine, canvas, *flow.uIPanels.levelEndPanel);
    StakeResults& stakes = BuildStakeResults(engine, *flow.uIPanels.levelEndPanel);
    SettingsPanel& panel = BuildSettingsPanel(engine, canvas, bar, settings, storage);
    // BuildLevelUi creates the Escape key before any settings panel exists, so the panel and its
    // close button are filled in here. If the scene has no such component, the step is skipped and
    // the other controls are unaffected.
    if (auto* escape = engine.FindFirstObjectOfType<EscapeKey>()) {
        escape->settingsPanel = panel.panel;
        escape->settingsCloseButton = panel.closeButton;
    }
    engine.CreateObject("BallPicker").AddComponent<BallPicker>();
    return {panel, pause, banner, stakes};
}
