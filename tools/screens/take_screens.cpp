// Takes the pictures of the screens that a player opens beside the race, which the bot of a
// screenshot run never opens: the settings panel (with the balls' markings switched on), a race
// paused, the winner's banner at the first finish and the level-end panel with what became of
// the race's stakes. It plays the game in its window on DATA_DIR from seed SEED, stakes 10 on
// every ball before the first race, so that the list shows a stake that won beside those that
// lost, and lets the bot play the rest. tools/screenshots.sh runs it.
//
//   take_screens CONTENT_DIR DATA_DIR SEED OUT_DIR

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <string>

#include "app/BotPlayer.h"
#include "app/Game.h"
#include "app/WindowPlacementSave.h"
#include "betting/BetManager.h"
#include "betting/BetPart.h"
#include "contentreader/GameContent.h"
#include "economy/LevelEndPanel.h"
#include "flow/PauseControl.h"
#include "flow/SettingsPanel.h"
#include "flow/UIManager.h"
#include "flow/WinnerBanner.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerClicks.h"
#include "platform/window/WindowedRunner.h"

namespace {

class Tour {
public:
    Tour(Game& game, window::WindowedRunner& runner, BotPlayer& bot, std::filesystem::path out)
        : engine_(game.Engine()), runner_(runner), bot_(bot), out_(std::move(out)) {}

    // Plays frames (the bot playing too, when it is let) until `done` holds; false after
    // `seconds` of game time without it.
    bool Until(const std::function<bool()>& done, double seconds, bool botPlays = true) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
            if (done()) return true;
            Frames(1, botPlays);
        }
        std::cerr << "take_screens: the game never came where the pictures are\n";
        return false;
    }
    void Frames(int count, bool botPlays = true) {
        for (int i = 0; i < count; ++i) {
            if (botPlays) bot_.Step();
            runner_.StepFrame(engine::kHeadlessFrameTicks, false);
        }
    }
    void Click(const ui::Button& button) {
        ui::Click(button);
        Frames(1, false);
    }
    bool Picture(const std::string& name) {
        runner_.StepFrame(engine::kHeadlessFrameTicks, true);
        return runner_.SaveScreenshot((out_ / (name + ".png")).string());
    }

    template <class T>
    T* Find() const {
        return engine_.FindFirstObjectOfType<T>();
    }

private:
    engine::Engine& engine_;
    window::WindowedRunner& runner_;
    BotPlayer& bot_;
    std::filesystem::path out_;
};

int TakeScreens(Tour& tour) {
    UIManager* ui = nullptr;
    // The start screen, its panels popped in.
    if (!tour.Until(
            [&] {
                ui = tour.Find<UIManager>();
                return ui && ui->uIPanels.startButton &&
                       ui->uIPanels.startButton->GetObject().ActiveInHierarchy();
            },
            30.0, false))
        return 1;
    tour.Frames(60, false);

    SettingsPanel& settings = *tour.Find<SettingsPanel>();
    tour.Click(*settings.openButton);
    if (!settings.Settings().ballMarkings) tour.Click(*settings.markings);
    tour.Frames(10, false);
    if (!tour.Picture("settings")) return 1;
    tour.Click(*settings.closeButton);

    BetManager& bets = *BetManager::Instance;
    tour.Click(*bets.panelOpenButton);
    tour.Frames(40, false);
    for (const engine::Ref<BetPart>& row : bets.BetParts()) tour.Click(*row->betButton10);
    tour.Click(*bets.panelCloseButton);
    tour.Frames(30, false);

    // The bot starts the race; the picture of the pause comes well into it.
    PauseControl& pause = *tour.Find<PauseControl>();
    if (!tour.Until([&] { return pause.pauseButton->GetObject().ActiveInHierarchy(); }, 60.0))
        return 1;
    tour.Frames(60 * 12);
    pause.Pause();
    tour.Frames(5);
    if (!tour.Picture("paused")) return 1;
    pause.Resume();

    WinnerBanner& banner = *tour.Find<WinnerBanner>();
    if (!tour.Until([&] { return banner.banner->ActiveInHierarchy(); }, 120.0)) return 1;
    tour.Frames(20);
    if (!tour.Picture("winner")) return 1;

    LevelEndPanel& levelEnd = *ui->uIPanels.levelEndPanel;
    if (!tour.Until([&] { return levelEnd.GetObject().ActiveInHierarchy(); }, 120.0, false))
        return 1;
    tour.Frames(30, false);
    return tour.Picture("level-end-stakes") ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: take_screens CONTENT_DIR DATA_DIR SEED OUT_DIR\n";
        return 2;
    }
    const storage::Result<GameContent> content = LoadGameContent(argv[1]);
    if (!content) {
        std::cerr << "take_screens: " << content.ErrorMessage() << "\n";
        return 2;
    }
    const uint64_t seed = std::stoull(argv[3]);
    auto opened = Game::Open(*content, argv[2], seed, std::make_unique<engine::Engine>());
    if (!opened) {
        std::cerr << "take_screens: " << opened.ErrorMessage() << "\n";
        return 1;
    }
    Game& game = **opened;
    window::WindowedSettings settings;
    settings.window.placement = WindowPlacementSave::Load(game.Saves().storage);
    settings.ui.contentFolder = argv[1];
    settings.sound = false;
    window::WindowedRunner::OpenError error;
    std::unique_ptr<window::WindowedRunner> runner =
        window::WindowedRunner::Open(game.Engine(), settings, error);
    if (!runner) {
        std::cerr << "take_screens: no window (" << error.message << ")\n";
        return 1;
    }
    game.PlaySilently();
    BotPlayer bot(game.Engine(), BotPolicy::Full, seed);
    game.Launch();
    Tour tour(game, *runner, bot, argv[4]);
    return TakeScreens(tour);
}
