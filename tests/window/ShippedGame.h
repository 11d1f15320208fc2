#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "app/Game.h"
#include "contentreader/GameContent.h"
#include "flow/UIManager.h"
#include "platform/ui/Screen.h"
#include "support/SaveFolder.h"

// The game as it ships (the content folder of the repository), headless, on a fresh data
// folder, its canvases laid out for a screen of the window's default 540 x 960 pixels unless
// told another: where the layout puts things on the player's screen, without a display.
class ShippedGame {
public:
    static constexpr glm::vec2 kScreen{540.0f, 960.0f};

    explicit ShippedGame(const SaveFolder& saves, glm::vec2 screen = kScreen) {
        storage::Result<GameContent> loaded = LoadGameContent(BALLRACE_CONTENT_DIR);
        if (!loaded) {
            ADD_FAILURE() << loaded.ErrorMessage();
            return;
        }
        content_ = std::make_unique<GameContent>(std::move(*loaded));
        auto opened = Game::Open(*content_, saves.Root(), 1, std::make_unique<engine::Engine>());
        if (!opened) {
            ADD_FAILURE() << opened.ErrorMessage();
            return;
        }
        game_ = std::move(*opened);
        game_->PlaySilently();
        ui::Screen::Of(game_->Engine()).SetSize(screen);
    }

    [[nodiscard]] bool Opened() const { return game_ != nullptr; }
    [[nodiscard]] Game& Get() { return *game_; }
    [[nodiscard]] engine::Engine& Engine() { return game_->Engine(); }
    [[nodiscard]] UIManager& Ui() { return *UIManager::Instance(Engine()); }

    // Frames of 1/60 s of game time, as the headless runner and a screenshot run step them.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Engine().Frame(engine::kHeadlessFrameTicks);
    }
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }

    // Launches the game and plays frames until its first level scene runs; false when it never
    // came.
    bool LaunchIntoLevel() {
        game_->Launch();
        for (int i = 0; i < 60 * 30; ++i) {
            if (Engine().ActiveSceneName().starts_with("Level")) return true;
            Frames(1);
        }
        return false;
    }

private:
    // Declared first, so it goes last: the game's scenes read it.
    std::unique_ptr<GameContent> content_;
    std::unique_ptr<Game> game_;
};
