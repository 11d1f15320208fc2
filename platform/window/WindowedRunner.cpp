/*
 * Drives the engine from a window. Open builds the window and the two renderers, and the
 * constructor hooks Draw into the engine's render stage, so pictures are made inside the engine's
 * frame and not by the loop. StepFrame tells that hook through drawing_ whether to draw, and the
 * hook answers through drewFrame_, which Present and the screenshot run read. Run repeats these
 * steps, and the measured length of one pass becomes the game time of the next.
 */
#include "platform/window/WindowedRunner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "platform/audio/AudioOutput.h"
#include "platform/audio/sdl/SdlAudioDevice.h"
#include "platform/core/Engine.h"
#include "platform/haptics/Haptics.h"
#include "platform/haptics/sdl/GamepadRumble.h"
#include "platform/render/gl/SceneRenderer.h"
#include "platform/render/gl/UiRenderer.h"
#include "platform/ui/Screen.h"
#include "platform/window/FrameClock.h"

namespace window {

namespace {

constexpr int kDefaultFrameRate = 60;

}  // namespace

std::unique_ptr<WindowedRunner> WindowedRunner::Open(engine::Engine& engine,
                                                     const WindowedSettings& settings,
                                                     OpenError& error) {
    std::unique_ptr<Window> window = Window::Open(settings.window, error.message);
    // Set on success too, so a later renderer failure leaves it false and the caller can tell the
    // two apart.
    error.noWindow = !window;
    if (!window) return nullptr;
    std::unique_ptr<render::SceneRenderer> scene =
        render::SceneRenderer::Create(render::SceneLook{}, error.message);
    if (!scene) return nullptr;
    std::unique_ptr<render::UiRenderer> ui =
        render::UiRenderer::Create(settings.ui, engine.GetLog(), error.message);
    if (!ui) return nullptr;
    // Installed only after every step that can fail, so a failed Open adds no sound or rumble
    // service to the engine.
    if (settings.sound) {
        if (!engine.FindService<audio::AudioOutput>()) audio::InstallSdlAudio(engine);
        if (!engine.FindService<haptics::Haptics>()) haptics::InstallGamepadRumble(engine);
    }
    return std::unique_ptr<WindowedRunner>(
        new WindowedRunner(engine, settings, std::move(window), std::move(scene), std::move(ui)));
}

WindowedRunner::WindowedRunner(engine::Engine& engine, const WindowedSettings& settings,
                               std::unique_ptr<Window> window,
                               std::unique_ptr<render::SceneRenderer> scene,
                               std::unique_ptr<render::UiRenderer> ui)
    : engine_(engine),
      settings_(settings),
      window_(std::move(window)),
      scene_(std::move(scene)),
      ui_(std::move(ui)),
      events_(engine, *window_),
      placement_(window_->Placement()) {
    renderHook_ = engine_.AddFrameHook(engine::FrameStage::Render, [this] { Draw(); });
    // The lambdas hold the Window itself, so they are valid only while window_ lives; the
    // destructor takes them back.
    Window& shown = *window_;
    ui::Screen::Of(engine_).SetFullscreenSwitch(
        {[&shown] { return shown.IsFullscreen(); },
         [&shown](bool fullscreen) { shown.SetFullscreen(fullscreen); }});
}

WindowedRunner::~WindowedRunner() {
    // Both callbacks go before the members are destroyed, since the engine outlives this runner
    // and would otherwise call into a dead window or renderer.
    ui::Screen::Of(engine_).SetFullscreenSwitch({});
    engine_.RemoveFrameHook(renderHook_);
}

void WindowedRunner::Draw() {
    if (!drawing_) return;
    const glm::ivec2 size = window_->DrawableSize();
    scene_->Draw(engine_, size);
    ui_->Draw(engine_, size);
    drewFrame_ = true;
}

void WindowedRunner::ReportPlacement() {
    const WindowPlacement now = window_->Placement();
    // The constructor stored the opening placement, so only a later change is reported.
    if (now == placement_) return;
    placement_ = now;
    if (settings_.placementChanged) settings_.placementChanged(now);
}

bool WindowedRunner::StepFrame(int64_t ticks, bool draw) {
    if (!events_.Pump()) return false;
    ReportPlacement();
    drawing_ = draw;
    // The hook only ever sets this flag, so it must be cleared before each frame.
    drewFrame_ = false;
    engine_.Frame(ticks);
    // Restored so that an engine frame run outside StepFrame draws as usual.
    drawing_ = true;
    return !engine_.QuitRequested();
}

void WindowedRunner::Present() {
    // A frame that drew nothing (it opened a scene) keeps the last picture on the screen.
    if (drewFrame_) window_->Present();
}

render::Pixels WindowedRunner::Capture() const {
    // Must come before Present, because a buffer swap leaves the back buffer's contents undefined.
    return render::ReadBackBuffer(window_->DrawableSize());
}

bool WindowedRunner::SaveScreenshot(const std::string& path) {
    std::string error;
    if (!render::SavePng(Capture(), path, error)) {
        engine_.GetLog().Write("[window] cannot save the screenshot " + path + ": " + error);
        return false;
    }
    engine_.GetLog().Write("[window] screenshot saved to " + path);
    return true;
}

int WindowedRunner::Run() {
    using Clock = std::chrono::steady_clock;
    FrameClock clock(settings_.speed);
    auto last = Clock::now();
    const int64_t screenshotTick = engine::SecondsToTicks(settings_.screenshotAfterSeconds);
    // The first frame advances one display frame, so that it draws a started scene.
    const int64_t displayFrame =
        std::max<int64_t>(1, std::llround(engine::kHeadlessFrameTicks * settings_.speed));
    // A screenshot run keeps this value throughout; being at least one tick, it moves the run
    // forward even at speed 0.
    int64_t ticks = displayFrame;
    // The frames' own time, which the player's game speed and pause do not change.
    int64_t stepped = 0;
    for (;;) {
        const auto frameStart = Clock::now();
        if (settings_.beforeFrame && !settings_.beforeFrame()) return 0;
        if (settings_.screenshotFile) {
            // A run for a picture steps whole display frames as fast as the game goes, as the
            // headless runner does, so that the same seed and saves give the same picture on
            // any machine; only the frame of the picture is drawn.
            const bool last = stepped + ticks >= screenshotTick;
            stepped += ticks;
            // A close or quit ends the run with 0 and no picture, even on the last frame.
            if (!StepFrame(ticks, last)) return 0;
            // A frame that opened a scene draws nothing: the picture is the next frame's.
            if (last && drewFrame_) return SaveScreenshot(*settings_.screenshotFile) ? 0 : 1;
            continue;
        }
        if (!StepFrame(ticks)) return 0;
        Present();

        const int rate = engine_.Time().TargetFrameRate() > 0 ? engine_.Time().TargetFrameRate()
                                                              : kDefaultFrameRate;
        // Counted from the frame's start: at 60 frames a second, 10 ms of work leaves about 6.7 ms
        // of sleep, and an overlong frame gets none.
        std::this_thread::sleep_until(frameStart + std::chrono::duration_cast<Clock::duration>(
                                                       std::chrono::duration<double>(1.0 / rate)));
        // Taken after the sleep, so the next ticks cover the whole pass, waiting included.
        const auto now = Clock::now();
        ticks = clock.TicksFor(std::chrono::duration<double>(now - last).count());
        last = now;
    }
}

}  // namespace window
