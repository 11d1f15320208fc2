#pragma once

#include <memory>
#include <string>
#include <vector>

#include "TempStorage.h"
#include "betting/BetManager.h"
#include "betting/BetPart.h"
#include "economy/IncrementalHolder.h"
#include "flow/GameData.h"
#include "flow/GameSettings.h"
#include "flow/LevelData.h"
#include "flow/UIManager.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputDispatcher.h"
#include "platform/ui/PointerClicks.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "race/BallData.h"
#include "race/TrackDataHolder.h"
#include "ranking/LeaderBoardData.h"
#include "support/TestEngine.h"

// A level's bet board on a canvas, with the real money relays of the flow controller and a
// money holder on a throw-away data folder:
//   canvas
//     UI (UIManager; switched off so that only its relays take part)
//     BetBoard (BetManager)
//       OpenButton                 bottom of the screen
//       Panel (full-screen image)
//         Rows (layout group)      rows of 1000 x 150, each with its 10 and 20 buttons
//       CloseButton                top right, over the panel
struct BetScene : TestEngine {
    static constexpr float kRowHeight = 150.0f;

    explicit BetScene(float odd = 1.5f, int32_t money = 100) : holder(storage.Storage(), tracks) {
        tween::Install(engine);
        holder.money = money;
        const engine::BuildScope building(engine);

        canvas = &engine.CreateObject("Canvas");
        canvas->AddComponent<ui::Canvas>();
        engine.CreateObject("EventSystem").AddComponent<ui::InputDispatcher>();

        auto& uiManager =
            Rect("UI", *canvas, ui::RectPlacement::Fill())
                .AddComponent<UIManager>(storage.Storage(),
                                         UIManager::SharedAssets{gameData, settings, rank},
                                         levelData, holder);
        uiManager.SetEnabled(false);

        engine::SceneObject& board = Rect("BetBoard", *canvas, ui::RectPlacement::Fill());
        openButton = &Rect("OpenButton", board,
                           {.anchorMin = {0.5f, 0.0f},
                            .anchorMax = {0.5f, 0.0f},
                            .anchoredPosition = {0.0f, 150.0f},
                            .sizeDelta = {300.0f, 150.0f}})
                          .AddComponent<ui::Button>();
        panel = &Rect("Panel", board, ui::RectPlacement::Fill());
        panel->AddComponent<ui::Image>();
        // Beside the panel rather than in it: Init hides the panel but leaves both buttons as
        // they were, and a close button inside a hidden panel would leave no way back to it.
        closeButton = &Rect("CloseButton", board,
                            {.anchorMin = {1.0f, 1.0f},
                             .anchorMax = {1.0f, 1.0f},
                             .anchoredPosition = {-100.0f, -100.0f},
                             .sizeDelta = {150.0f, 150.0f}})
                           .AddComponent<ui::Button>();
        rowsParent = &Rect("Rows", *panel,
                           {.anchorMin = {0.5f, 1.0f},
                            .anchorMax = {0.5f, 1.0f},
                            .pivot = {0.5f, 1.0f},
                            .anchoredPosition = {0.0f, -300.0f},
                            .sizeDelta = {1000.0f, 10.0f}});
        layout = &rowsParent->AddComponent<ui::VerticalLayoutGroup>();

        bets = &board.AddComponent<BetManager>();
        bets->betPartTemplate = [this](engine::Engine&) -> engine::SceneObject& {
            return BuildRow();
        };
        bets->betPartParent = layout;
        bets->panelOpenButton = openButton;
        bets->panelCloseButton = closeButton;
        bets->panel = panel;
        bets->odd = odd;
    }

    engine::SceneObject& Rect(const std::string& name, engine::SceneObject& parent,
                              const ui::RectPlacement& placement) {
        engine::SceneObject& o = engine.CreateObject(name, &parent);
        o.AddComponent<ui::RectTransform>(placement);
        return o;
    }

    // The row template: name, picture, the two stake labels and the two stake buttons.
    engine::SceneObject& BuildRow() {
        engine::SceneObject& row = engine.CreateObject("BetPart");
        row.AddComponent<ui::RectTransform>(ui::RectPlacement{.sizeDelta = {1000.0f, kRowHeight}});
        auto& part = row.AddComponent<BetPart>();
        auto label = [&](const char* name, float x) -> ui::Text& {
            return Rect(name, row, {.anchoredPosition = {x, 0.0f}, .sizeDelta = {200.0f, 100.0f}})
                .AddComponent<ui::Text>();
        };
        auto button = [&](const char* name, float x) -> ui::Button& {
            return Rect(name, row, {.anchoredPosition = {x, 0.0f}, .sizeDelta = {100.0f, 100.0f}})
                .AddComponent<ui::Button>();
        };
        part.previewImage =
            &Rect("Preview", row,
                  {.anchoredPosition = {-430.0f, 0.0f}, .sizeDelta = {100.0f, 100.0f}})
                 .AddComponent<ui::Image>();
        part.nameText = &label("Name", -250.0f);
        part.betText = &label("Bet", -30.0f);
        part.winText = &label("Win", 190.0f);
        part.betButton10 = &button("Bet10", 330.0f);
        part.betButton20 = &button("Bet20", 440.0f);
        return row;
    }

    // Fresh copies of balls with these indices, named "Ball <index>".
    static BallDataList Balls(const std::vector<int>& indices) {
        BallDataList balls;
        for (int index : indices) {
            auto ball = std::make_shared<BallData>();
            ball->ballIndex = index;
            ball->ballName = "Ball " + std::to_string(index);
            auto preview = std::make_shared<engine::Picture>();
            preview->name = ball->ballName;
            ball->ballPreview = preview;
            balls.push_back(ball);
        }
        return balls;
    }

    BetPart& Row(size_t i) const { return *bets->BetParts().at(i); }

    // A player's click, routed by the dispatcher at the next frame.
    void Click(const ui::Button& button) {
        ui::Click(button);
        runner.StepFrame();
    }

    TempStorage storage;
    // The bets never spawn a ball, so the track data is never read.
    TrackDataHolder tracks{storage.Storage()};
    IncrementalHolder holder;
    // The flow controller's other data assets; its money relays use none of them.
    GameData gameData{storage.Storage()};
    GameSettings settings;
    LeaderBoardData rank{storage.Storage()};
    LevelData levelData{storage.Storage()};
    engine::SceneObject* canvas = nullptr;
    BetManager* bets = nullptr;
    ui::Button* openButton = nullptr;
    ui::Button* closeButton = nullptr;
    engine::SceneObject* panel = nullptr;
    engine::SceneObject* rowsParent = nullptr;
    ui::VerticalLayoutGroup* layout = nullptr;
};
