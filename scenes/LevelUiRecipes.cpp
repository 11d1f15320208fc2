#include "scenes/LevelUiRecipes.h"

#include <functional>
#include <string>
#include <utility>

#include "economy/IncrementalButton.h"
#include "economy/LevelEndPanel.h"
#include "flow/UIManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ranking/LeaderBoard.h"
#include "scenes/UiPieces.h"

namespace {

constexpr glm::vec2 kTileSize{800.0f, 110.0f};

// A rectangle across the top or bottom edge of the screen.
ui::RectPlacement Strip(float anchorY, float pivotY, float height) {
    ui::RectPlacement placement;
    placement.anchorMin = {0.0f, anchorY};
    placement.anchorMax = {1.0f, anchorY};
    placement.pivot = {0.5f, pivotY};
    placement.sizeDelta = {0.0f, height};
    return placement;
}

engine::SceneObject& HiddenPanel(engine::Engine& engine, engine::SceneObject& canvas,
                                 const std::string& name, const std::string& title) {
    engine::SceneObject& panel = UiPanel(engine, canvas, name);
    UiLabel(engine, panel, "Title", title, Centred({0.0f, 300.0f}, {900.0f, 160.0f}), 96.0f)
        .SetStyle(ui::FontStyle::Bold);
    panel.SetActive(false);
    return panel;
}

// The panels and labels that every scene's flow controller shows and hides, and the
// controller itself. `levelControls` builds what lies between the in-game bar and the end
// panels, so that a win or lose panel covers the controls of the level.
UIManager& BuildFlowController(engine::Engine& engine, engine::SceneObject& canvas,
                               const FlowAssets& assets, UIManager::SceneTypes sceneType,
                               const std::function<void(UIManager::UIPanels&)>& levelControls) {
    UIManager::UIPanels panels;

    engine::SceneObject& inGame = UiGroup(engine, canvas, "InGamePanel");
    auto& levelText =
        UiLabel(engine, inGame, "LevelText", "Level", Strip(1.0f, 1.0f, 120.0f), 64.0f);
    levelText.SetStyle(ui::FontStyle::Bold);
    engine::SceneObject& moneyBar = UiGroup(engine, inGame, "MoneyBar", Strip(1.0f, 1.0f, 120.0f));
    engine::SceneObject& moneyImage =
        UiGroup(engine, moneyBar, "MoneyIcon", Centred({300.0f, 0.0f}, {90.0f, 90.0f}));
    auto& coin = moneyImage.AddComponent<ui::Image>();
    coin.SetRaycastTarget(false);
    coin.SetColor(look::kGold);
    coin.SetCornerRadius(45.0f);
    auto& moneyText = UiLabel(engine, moneyBar, "MoneyText", "0$",
                              Centred({430.0f, 0.0f}, {200.0f, 100.0f}), 64.0f);
    moneyText.SetStyle(ui::FontStyle::Bold);
    panels.inGamePanel = inGame;

    engine::SceneObject& tutorial = UiGroup(engine, canvas, "TutorialPanel");
    for (auto [type, name] : {std::pair{TutorialTypes::Swerve, "SwerveTutorial"},
                              std::pair{TutorialTypes::Joystick, "JoystickTutorial"}}) {
        engine::SceneObject& hint = UiLabel(engine, tutorial, name, "Pick a ball and tap Start",
                                            Centred({0.0f, 500.0f}, {900.0f, 120.0f}))
                                        .GetObject();
        hint.SetActive(false);
        panels.tutorialPanels.push_back({type, hint});
    }
    tutorial.SetActive(false);
    panels.tutorialPanel = tutorial;

    if (levelControls) levelControls(panels);

    engine::SceneObject& win = HiddenPanel(engine, canvas, "WinPanel", "You win!");
    ui::Button& next =
        UiButton(engine, win, "NextButton", "Next", Centred({0.0f, -300.0f}, {500.0f, 180.0f}));
    Paint(next, look::kGo);
    engine::SceneObject& lose = HiddenPanel(engine, canvas, "LosePanel", "Try again");
    ui::Button& retry =
        UiButton(engine, lose, "RetryButton", "Retry", Centred({0.0f, -300.0f}, {500.0f, 180.0f}));
    Paint(retry, look::kAccent);
    panels.winPanel = win;
    panels.losePanel = lose;
    panels.loadingPanel = HiddenPanel(engine, canvas, "LoadingPanel", "Loading");

    const UIManager::SharedAssets shared{assets.gameData, assets.gameSettings,
                                         assets.leaderBoardData};
    auto& controller = engine.CreateObject("UIManager")
                           .AddComponent<UIManager>(assets.storage, shared, assets.levelData,
                                                    assets.incrementalHolder);
    const engine::Ref<UIManager> flow(controller);
    next.AddListener([flow] {
        if (flow) flow->NextButtonClicked();
    });
    retry.AddListener([flow] {
        if (flow) flow->RetryButtonClicked();
    });
    controller.sceneType = sceneType;
    controller.uIPanels = std::move(panels);
    controller.levelText = levelText;
    controller.moneyText = moneyText;
    controller.moneyImage = moneyImage;
    return controller;
}

}  // namespace

UIManager& BuildLoadingUi(engine::Engine& engine, engine::SceneObject& canvas,
                          const FlowAssets& assets) {
    return BuildFlowController(engine, canvas, assets, UIManager::SceneTypes::Loading, nullptr);
}

UIManager& BuildLevelUi(engine::Engine& engine, engine::SceneObject& canvas,
                        const FlowAssets& assets, engine::Ref<BetManager> betBoard) {
    return BuildFlowController(
        engine, canvas, assets, UIManager::SceneTypes::Level, [&](UIManager::UIPanels& panels) {
            panels.betManager = betBoard;
            panels.incrementalPanel = BuildUpgradesPanel(engine, canvas, assets.incrementalHolder);
            panels.startButton = UiButton(engine, canvas, "StartButton", "Start",
                                          Centred({0.0f, -350.0f}, {500.0f, 180.0f}));
            Paint(*panels.startButton, look::kGo);
            panels.startButton->GetObject().GetComponentInChildren<ui::Text>()->SetFontSize(80.0f);
            panels.levelEndPanel = BuildLevelEndPanel(engine, canvas);
        });
}

IncrementalButton& BuildUpgradeButton(engine::Engine& engine, engine::SceneObject& parent,
                                      IncrementalHolder& holder, int index,
                                      const std::string& title, glm::vec2 centre) {
    engine::SceneObject& object =
        UiPanel(engine, parent, title + "Upgrade", Centred(centre, {320.0f, 260.0f}));
    object.AddComponent<ui::Button>();
    Paint(object, look::kButton);
    UiLabel(engine, object, "Title", title, Centred({0.0f, 90.0f}, {300.0f, 60.0f}), 44.0f)
        .SetStyle(ui::FontStyle::Bold);
    auto& level =
        UiLabel(engine, object, "LevelText", "0", Centred({-70.0f, 20.0f}, {120.0f, 60.0f}));
    level.SetColor(look::kSoftText);
    auto& nextLevel =
        UiLabel(engine, object, "NextLevelText", "1", Centred({70.0f, 20.0f}, {120.0f, 60.0f}));
    nextLevel.SetStyle(ui::FontStyle::Bold);
    auto& cost =
        UiLabel(engine, object, "CostText", "0$", Centred({0.0f, -70.0f}, {280.0f, 70.0f}), 56.0f);
    cost.SetStyle(ui::FontStyle::Bold);
    cost.SetColor(look::kGold);
    engine::SceneObject& ad =
        UiGroup(engine, object, "AdImage", Centred({0.0f, -70.0f}, {80.0f, 70.0f}));
    ad.AddComponent<ui::Image>().SetRaycastTarget(false);
    ad.SetActive(false);

    auto& button = object.AddComponent<IncrementalButton>(holder);
    button.index = index;
    button.incrementalLevelText = level;
    button.incrementalNextLevelText = nextLevel;
    button.incrementalCostText = cost;
    button.adImage = ad.GetComponent<ui::Image>();
    return button;
}

engine::SceneObject& BuildUpgradesPanel(engine::Engine& engine, engine::SceneObject& canvas,
                                        IncrementalHolder& holder) {
    ui::RectPlacement strip = Strip(0.0f, 0.0f, 300.0f);
    strip.anchoredPosition = {0.0f, 40.0f};
    // A group, not a panel: the gaps between the buttons let clicks through to the scene.
    engine::SceneObject& panel = UiGroup(engine, canvas, "IncrementalPanel", strip);
    BuildUpgradeButton(engine, panel, holder, 0, "Track", {-350.0f, 0.0f});
    BuildUpgradeButton(engine, panel, holder, 1, "Ball", {0.0f, 0.0f});
    BuildUpgradeButton(engine, panel, holder, 2, "Income", {350.0f, 0.0f});
    return panel;
}

LevelEndPanel& BuildLevelEndPanel(engine::Engine& engine, engine::SceneObject& canvas) {
    engine::SceneObject& object = UiPanel(engine, canvas, "LevelEndPanel");
    auto& track = UiLabel(engine, object, "TrackEarningsText", "",
                          Centred({0.0f, 250.0f}, {900.0f, 100.0f}), 64.0f);
    track.SetStyle(ui::FontStyle::Bold);
    auto& plus =
        UiLabel(engine, object, "PlusText", "+", Centred({0.0f, 160.0f}, {100.0f, 80.0f}), 64.0f);
    auto& guess = UiLabel(engine, object, "GuessEarningsText", "",
                          Centred({0.0f, 70.0f}, {900.0f, 100.0f}), 64.0f);
    guess.SetStyle(ui::FontStyle::Bold);
    plus.SetColor(look::kGold);
    ui::Button& claim = UiButton(engine, object, "ClaimButton", "Claim",
                                 Centred({0.0f, -250.0f}, {600.0f, 180.0f}));
    Paint(claim, look::kGold);
    claim.GetObject().GetComponentInChildren<ui::Text>()->SetColor(look::kDarkText);

    auto& panel = object.AddComponent<LevelEndPanel>();
    panel.trackEarningsText = track;
    panel.plusText = plus;
    panel.guessEarningsText = guess;
    panel.claimButton = claim;
    panel.buttonText = claim.GetObject().GetComponentInChildren<ui::Text>();
    object.SetActive(false);
    return panel;
}

namespace {

Tiles BuildTile(engine::Engine& engine, engine::SceneObject& parent, const std::string& name,
                const std::string& shownName) {
    engine::SceneObject& tile = UiPanel(engine, parent, name, Centred({0.0f, 0.0f}, kTileSize));
    Paint(tile, look::kRow);
    Tiles record;
    record.tile = tile;
    record.order = UiLabel(engine, tile, "Order", "#0", Centred({-280.0f, 0.0f}, {200.0f, 90.0f}));
    record.order->SetColor(look::kSoftText);
    record.name =
        UiLabel(engine, tile, "Name", shownName, Centred({100.0f, 0.0f}, {500.0f, 90.0f}));
    return record;
}

LeaderBoard& BuildRankingBoardObjects(engine::Engine& engine, LeaderBoardData& leaderBoardData,
                                      int botTiles) {
    engine::SceneObject& object = engine.CreateObject("LeaderBoard");
    object.AddComponent<ui::RectTransform>(ui::RectPlacement::Fill());
    engine::SceneObject& holder = UiPanel(engine, object, "LeaderBoardPanel");
    engine::SceneObject& tileArea =
        UiGroup(engine, holder, "Tiles", Centred({0.0f, 100.0f}, {kTileSize.x, kTileSize.y}));

    std::vector<Tiles> tiles;
    for (int i = 0; i < botTiles; ++i)
        tiles.push_back(BuildTile(engine, tileArea, "Tile" + std::to_string(i), ""));
    // Built last, so the player's tile is drawn over the bot that stands level with it.
    Tiles player = BuildTile(engine, tileArea, "PlayerTile", "You");
    Paint(*player.tile, look::kGold);
    player.order->SetColor(look::kDarkText);
    player.name->SetColor(look::kDarkText);
    player.name->SetStyle(ui::FontStyle::Bold);

    ui::Button& next =
        UiButton(engine, object, "NextButton", "Next", Centred({0.0f, -700.0f}, {500.0f, 180.0f}));
    Paint(next, look::kGo);
    next.GetObject().SetActive(false);

    auto& animator = object.AddComponent<anim::Animator>();
    anim::StateSettings defaultState;
    defaultState.name = "Default";
    animator.AddState(defaultState);
    anim::StateSettings climbState;
    climbState.name = "LeaderBoardAnimation";
    climbState.length = 1.0f;
    climbState.speedParameter = "Speed";
    animator.AddState(climbState);
    animator.AddFloat("Speed", 1.0f);

    auto& board = object.AddComponent<LeaderBoard>(leaderBoardData);
    board.tiles = std::move(tiles);
    board.playerTile = player;
    board.holders = {holder};
    board.nextButton = next;
    board.animator = animator;
    holder.SetActive(false);
    return board;
}

}  // namespace

LeaderBoard& BuildRankingBoard(engine::Engine& engine, engine::SceneObject& canvas,
                               LeaderBoardData& leaderBoardData, int botTiles) {
    // Built as one clone, so that the board is wired up before its creation call lays the
    // tiles out, whether or not a scene is being built around it.
    LeaderBoard* built = nullptr;
    engine.Instantiate(
        [&](engine::Engine& e) -> engine::SceneObject& {
            built = &BuildRankingBoardObjects(e, leaderBoardData, botTiles);
            return built->GetObject();
        },
        canvas);
    return *built;
}
