#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/render/gl/Screenshot.h"
#include "platform/render/gl/UiRenderer.h"
#include "platform/window/EventPump.h"
#include "platform/window/Window.h"

namespace engine {
class Engine;
}
namespace render {
class SceneRenderer;
class UiRenderer;
}  // namespace render

namespace window {

struct WindowedSettings {
    WindowSettings window;
    // Scales game time, as in the headless runner.
    double speed = 1.0;
    // Saves a picture of the window once frames of this much time have run, then ends the run.
    // Such a run steps frames of 1/60 s of game time (scaled by the speed) without waiting for
    // the clock, so that a seeded run always takes its picture of the same frame. The frames
    // count as they come, so the player's game speed or a pause neither hastens nor holds it.
    std::optional<std::string> screenshotFile;
    double screenshotAfterSeconds = 3.0;
    // Runs before every frame (the bot player's turn); returning false ends the run.
    std::function<bool()> beforeFrame;
    // Told of every change of the window's size or full-screen state, once a frame at most, so
    // that the next launch can open the window as the player left it.
    std::function<void(const WindowPlacement&)> placementChanged;
    render::UiRendererSettings ui;
    // Opens the sound device and the gamepad's rumble, unless the engine has its own audio
    // output or haptics service already.
    bool sound = true;
};

// Runs the game in a window: each frame reads the window's events, advances game time by the
// wall-clock time the last frame took (see FrameClock), runs the engine's frame, whose render
// stage draws the 3D scene and then the UI, and shows it, keeping to the target frame rate.
class WindowedRunner {
public:
    // Why a runner could not be made: no window (no display, or no OpenGL 3.3 there), after
    // which the caller may run headless, or a renderer that does not build on the driver.
    struct OpenError {
        bool noWindow = false;
        std::string message;
    };

    // Null, with the reason in `error`, when the window or its renderer cannot be made.
    [[nodiscard]] static std::unique_ptr<WindowedRunner> Open(engine::Engine& engine,
                                                              const WindowedSettings& settings,
                                                              OpenError& error);
    ~WindowedRunner();

    // Runs until the player closes the window, the game asks to end, the before-frame call
    // says stop, or the screenshot is saved. 0, or 1 when the screenshot could not be written.
    [[nodiscard]] int Run();

    // One frame of `ticks` game time, drawn into the back buffer unless told otherwise (the
    // game runs the same either way; only the picture is left out) or unless it opened a
    // scene, which is drawn once it has started; false once the player closed the window or
    // the game asked to end. For tests and benchmarks that set the pace themselves.
    bool StepFrame(int64_t ticks, bool draw = true);
    // Shows the frame drawn, if the last frame drew one.
    void Present();
    [[nodiscard]] bool DrewFrame() const { return drewFrame_; }
    // The frame drawn, before it is shown.
    [[nodiscard]] render::Pixels Capture() const;
    bool SaveScreenshot(const std::string& path);

    [[nodiscard]] Window& GetWindow() { return *window_; }
    [[nodiscard]] render::SceneRenderer& Scene() { return *scene_; }
    [[nodiscard]] render::UiRenderer& Ui() { return *ui_; }

private:
    WindowedRunner(engine::Engine& engine, const WindowedSettings& settings,
                   std::unique_ptr<Window> window, std::unique_ptr<render::SceneRenderer> scene,
                   std::unique_ptr<render::UiRenderer> ui);

    void Draw();
    void ReportPlacement();

    engine::Engine& engine_;
    WindowedSettings settings_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<render::SceneRenderer> scene_;
    std::unique_ptr<render::UiRenderer> ui_;
    EventPump events_;
    WindowPlacement placement_;
    int renderHook_ = 0;
    bool drawing_ = true;
    bool drewFrame_ = false;
};

}  // namespace window
