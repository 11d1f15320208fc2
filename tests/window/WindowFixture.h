#pragma once

#include <SDL.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "flow/UIManager.h"
#include "platform/render/gl/Screenshot.h"
#include "platform/window/WindowedRunner.h"
#include "support/SaveFolder.h"
#include "window/WindowGame.h"
#include "window/WindowRequired.h"

// The game in a real window at its default size, drawn by Mesa's software renderer. Without a
// display the window opens on SDL's offscreen driver; when no window can be had at all, the
// test is skipped (or fails, see WindowRequired). Screenshots go to a temporary folder, or to
// BALLRACE_SCREENSHOT_DIR.
class WindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
    }

    void SetUp() override { Open(); }

    void Open(float loadingSeconds = 1.0f) { Open(loadingSeconds, window::WindowedSettings()); }
    void Open(float loadingSeconds, window::WindowedSettings settings) {
        game = std::make_unique<WindowGame>(saves, loadingSeconds);
        settings.sound = false;
        window::WindowedRunner::OpenError error;
        runner = window::WindowedRunner::Open(game->engine, settings, error);
        if (!runner && error.noWindow) {
            if (WindowRequired()) FAIL() << "no window can be opened here: " << error.message;
            GTEST_SKIP() << "no window can be opened here: " << error.message;
        }
        ASSERT_TRUE(runner) << error.message;
    }

    // Frames of 1/60 s, each drawn and shown.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(runner->StepFrame(engine::kHeadlessFrameTicks));
            runner->Present();
        }
    }
    void Seconds(double seconds) { Frames(FramesIn(seconds)); }
    // Game time in frames of 1/60 s that are not drawn: the game runs as it does on screen,
    // for the software renderer's time only where a test looks.
    void Play(double seconds) {
        for (int i = 0; i < FramesIn(seconds); ++i)
            ASSERT_TRUE(runner->StepFrame(engine::kHeadlessFrameTicks, false));
    }
    static int FramesIn(double seconds) { return static_cast<int>(seconds * 60.0 + 0.5); }

    void Launch() {
        game->engine.OpenScene("Loading");
        for (int i = 0; i < 300 && !game->engine.ActiveSceneName().starts_with("Level"); ++i)
            Play(1.0 / 60.0);
        ASSERT_TRUE(game->engine.ActiveSceneName().starts_with("Level"));
        Play(1.0);  // the panels' pop-ins
    }

    [[nodiscard]] UIManager& Ui() { return *UIManager::Instance(game->engine); }

    // A left click as the window gets it from the player, at a pixel of the window.
    static void PushClick(glm::vec2 pixel) {
        PushMouseButton(SDL_MOUSEBUTTONDOWN, pixel);
        PushMouseButton(SDL_MOUSEBUTTONUP, pixel);
    }
    static void PushMouseButton(Uint32 type, glm::vec2 pixel) {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = static_cast<Sint32>(pixel.x);
        event.button.y = static_cast<Sint32>(pixel.y);
        SDL_PushEvent(&event);
    }
    static void PushKey(SDL_Keycode key) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = key;
        SDL_PushEvent(&event);
    }

    [[nodiscard]] static std::filesystem::path ShotFolder(const SaveFolder& saves) {
        if (const char* folder = std::getenv("BALLRACE_SCREENSHOT_DIR")) return folder;
        return saves.Root();
    }

    // Draws one more frame, saves it as `name`.png and reads the file back.
    render::Pixels Shot(const std::string& name) {
        EXPECT_TRUE(runner->StepFrame(engine::kHeadlessFrameTicks));
        const std::string path = (ShotFolder(saves) / (name + ".png")).string();
        EXPECT_TRUE(runner->SaveScreenshot(path));
        runner->Present();
        render::Pixels read;
        int channels = 0;
        stbi_uc* data = stbi_load(path.c_str(), &read.size.x, &read.size.y, &channels, 4);
        if (!data) {
            ADD_FAILURE() << "cannot read back " << path;
            return read;
        }
        read.rgba.assign(data, data + static_cast<size_t>(read.size.x) * read.size.y * 4);
        stbi_image_free(data);
        return read;
    }

    SaveFolder saves;
    std::unique_ptr<WindowGame> game;
    std::unique_ptr<window::WindowedRunner> runner;
};
