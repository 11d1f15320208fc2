/*
 * Connects the settings widgets to the shared PlayerSettings. OnStart binds the buttons; a press
 * on a switch, volume or speed button goes through Change, which edits the record, saves it,
 * applies it to the engine and redraws. Full screen is read from and set on the window instead, so
 * it bypasses Change. ShowSettings draws everything from the current state, so the widgets hold no
 * state of their own that could drift from the settings.
 */
#include "flow/SettingsPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"

namespace {

// Binds a button to one action, as every button of the game is bound.
void Bind(ui::Button& button, std::function<void()> action) {
    // Earlier listeners go first so that one press runs one action; a switch bound twice would
    // flip and flip straight back.
    button.RemoveAllListeners();
    button.AddListener(std::move(action));
}

}  // namespace

void SettingsPanel::OnCreate() { settings_.ApplyTo(GetEngine()); }

void SettingsPanel::OnStart() {
    const engine::Ref<SettingsPanel> self(this);
    // Buttons the scene leaves out are skipped. The listener holds a Ref and tests it on each
    // press, so a button that outlives the panel does nothing.
    const auto bind = [&self](const engine::Ref<ui::Button>& button, auto action) {
        if (button)
            Bind(*button, [self, action] {
                if (self) action(*self);
            });
    };
    bind(openButton, [](SettingsPanel& p) { p.Open(); });
    bind(closeButton, [](SettingsPanel& p) { p.Close(); });
    bind(sound,
         [](SettingsPanel& p) { p.Change([](PlayerSettings& s) { s.soundOn = !s.soundOn; }); });
    bind(music,
         [](SettingsPanel& p) { p.Change([](PlayerSettings& s) { s.musicOn = !s.musicOn; }); });
    bind(haptics,
         [](SettingsPanel& p) { p.Change([](PlayerSettings& s) { s.hapticsOn = !s.hapticsOn; }); });
    bind(markings, [](SettingsPanel& p) {
        p.Change([](PlayerSettings& s) { s.ballMarkings = !s.ballMarkings; });
    });
    bind(volumeDown, [](SettingsPanel& p) { p.StepVolume(-1); });
    bind(volumeUp, [](SettingsPanel& p) { p.StepVolume(+1); });
    // Stops at the shorter of the two lists, so a scene with fewer or more buttons than speeds
    // never indexes past either.
    for (size_t i = 0; i < speedButtons.size() && i < std::size(PlayerSettings::kSpeeds); ++i) {
        const int32_t speed = PlayerSettings::kSpeeds[i];
        bind(speedButtons[i], [speed](SettingsPanel& p) {
            p.Change([speed](PlayerSettings& s) { s.gameSpeed = speed; });
        });
    }
    bind(fullscreen, [](SettingsPanel& p) {
        ui::Screen& screen = ui::Screen::Of(p.GetEngine());
        screen.SetFullscreen(!screen.IsFullscreen());
        p.ShowSettings();
    });
    ShowSettings();
}

void SettingsPanel::OnFrame() {
    if (IsOpen()) ShowSettings();
}

void SettingsPanel::Open() {
    if (!panel) return;
    panel->SetActive(true);
    ShowSettings();
}

void SettingsPanel::Close() {
    if (panel) panel->SetActive(false);
}

bool SettingsPanel::IsOpen() const { return panel && panel->ActiveInHierarchy(); }

// Every edit of the record made here passes through this method, so a new setting bound through it
// is saved and put in force without further code.
void SettingsPanel::Change(const std::function<void(PlayerSettings&)>& change) {
    change(settings_);
    settings_.Save(storage_);
    settings_.ApplyTo(GetEngine());
    ShowSettings();
}

void SettingsPanel::StepVolume(int tenths) {
    // In whole tenths, so that steps up and down land on the same volumes.
    const long now = std::lround(settings_.volume * kVolumeSteps);
    // A volume of 0.25 counts as 3 tenths, since 2.5 rounds away from zero, so a step down gives 2
    // and a volume of 0.2. The clamp keeps the result between 0 and full.
    const long next = std::clamp<long>(now + tenths, 0, kVolumeSteps);
    Change([next](PlayerSettings& s) { s.volume = static_cast<float>(next) / kVolumeSteps; });
}

void SettingsPanel::ShowSwitch(ui::Button& button, bool on) {
    if (auto* caption = button.GetObject().GetComponent<ui::Text>())
        caption->SetText(on ? "On" : "Off");
    if (auto* image = button.GetObject().GetComponent<ui::Image>())
        image->SetColor(on ? onColor : offColor);
}

void SettingsPanel::ShowSettings() {
    if (sound) ShowSwitch(*sound, settings_.soundOn);
    if (music) ShowSwitch(*music, settings_.musicOn);
    if (haptics) ShowSwitch(*haptics, settings_.hapticsOn);
    if (markings) ShowSwitch(*markings, settings_.ballMarkings);
    if (fullscreen) {
        const ui::Screen& screen = ui::Screen::Of(GetEngine());
        ShowSwitch(*fullscreen, screen.IsFullscreen());
        // Set on each redraw, so the switch follows the window if its ability to go full screen
        // changes.
        fullscreen->SetClickable(screen.CanGoFullscreen());
    }
    const long tenths = std::lround(settings_.volume * kVolumeSteps);
    // Multiplied before the integer division: 7 tenths give 700 / 10, shown as 70%.
    if (volumeText) volumeText->SetText(std::to_string(tenths * 100 / kVolumeSteps) + "%");
    if (volumeDown) volumeDown->SetClickable(tenths > 0);
    if (volumeUp) volumeUp->SetClickable(tenths < kVolumeSteps);
    // Marks the speed in play by colour alone; an empty entry or a button without an image is
    // passed over.
    for (size_t i = 0; i < speedButtons.size() && i < std::size(PlayerSettings::kSpeeds); ++i)
        if (auto* image =
                speedButtons[i] ? speedButtons[i]->GetObject().GetComponent<ui::Image>() : nullptr)
            image->SetColor(PlayerSettings::kSpeeds[i] == settings_.gameSpeed ? onColor : offColor);
}
