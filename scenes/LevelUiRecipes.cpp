#include "scenes/LevelUiRecipes.h"

#include <string>
#include <utility>
#include <vector>

#include "betting/BetManager.h"
#include "economy/IncrementalButton.h"
#include "economy/IncrementalHolder.h"
#include "economy/LevelEndPanel.h"
#include "flow/EscapeKey.h"
#include "flow/TutorialHint.h"
#include "flow/UIManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasScaling.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/Text.h"
#include "ranking/LeaderBoard.h"
#include "scenes/BetBoardRecipes.h"
#include "scenes/UiPieces.h"
#include "services/AnimationRandomizer.h"
#include "services/WarningFlash.h"

namespace {

// Also the size of the area that holds the tiles.
constexpr glm::vec2 kTileSize{800.0f, 110.0f};

// A rectangle across the top or bottom edge of the screen.
ui::RectPlacement Strip(float anchorY, float pivotY, float height) {
    // The anchors span the full width, so a width delta of 0 means exactly as wide as the parent,
    // and their shared y leaves the height fixed. Giving the pivot the same y as the anchor keeps
    // the strip inside the screen: Strip(1, 1, 120) hangs 120 down from the top edge, and Strip(0,
    // 0, 300) stands 300 up from the bottom.
    ui::RectPlacement placement;
    placement.anchorMin = {0.0f, anchorY};
    placement.anchorMax = {1.0f, anchorY};
    placement.pivot = {0.5f, pivotY};
    placement.sizeDelta = {0.0f, height};
    return placement;
}

// Shared by the win, lose and loading panels. The title sits 300 above the centre, which leaves
// the lower half free for the button that BuildEndPanel puts 300 below it.
engine::SceneObject& HiddenPanel(engine::Engine& engine, engine::SceneObject& canvas,
                                 const std::string& name, const std::string& title) {
    engine::SceneObject& panel = UiPanel(engine, canvas, name);
    UiLabel(engine, panel, "Title", title, Centred({0.0f, 300.0f}, {900.0f, 160.0f}), 96.0f)
        .SetStyle(ui::FontStyle::Bold);
    panel.SetActive(false);
    return panel;
}

// The bar across the top of the screen during a level.
struct InGameBar {
    engine::Ref<engine::SceneObject> panel;
    engine::Ref<ui::Text> levelText;
    engine::Ref<ui::Text> moneyText;
    engine::Ref<engine::SceneObject> moneyImage;
    engine::Ref<WarningFlash> moneyFlash;
};

InGameBar BuildInGameBar(engine::Engine& engine, engine::SceneObject& canvas) {
    engine::SceneObject& panel = UiGroup(engine, canvas, "InGamePanel");
    // The level on the left, the coin and the money on the right, so that the longest short
    // amount ("899.9k$") still has room beside the coin.
    engine::SceneObject& bar = UiGroup(engine, panel, "TopBar", Strip(1.0f, 1.0f, kTopBarHeight));
    auto& levelText = UiLabel(engine, bar, "LevelText", "Level",
                              Centred({-330.0f, 0.0f}, {360.0f, 100.0f}), 60.0f);
    levelText.SetStyle(ui::FontStyle::Bold);
    levelText.SetAlignment(ui::TextAlignment::MiddleLeft);
    engine::SceneObject& moneyBar = UiGroup(engine, bar, "MoneyBar");
    engine::SceneObject& moneyImage =
        UiGroup(engine, moneyBar, "MoneyIcon", Centred({150.0f, 0.0f}, {80.0f, 80.0f}));
    auto& coin = moneyImage.AddComponent<ui::Image>();
    coin.SetRaycastTarget(false);
    coin.SetColor(look::kGold);
    coin.SetCornerRadius(40.0f);
    // The coin bobs, each scene's from a point of its own.
    anim::StateSettings bob;
    bob.name = "Bob";
    bob.length = 1.2f;
    bob.loop = true;
    moneyImage.AddComponent<anim::Animator>().AddState(bob);
    moneyImage.AddComponent<AnimationRandomizer>();
    auto& moneyText = UiLabel(engine, moneyBar, "MoneyText", "0$",
                              Centred({365.0f, 0.0f}, {310.0f, 100.0f}), 60.0f);
    moneyText.SetStyle(ui::FontStyle::Bold);
    moneyText.SetAlignment(ui::TextAlignment::MiddleLeft);
    auto& moneyFlash = moneyText.GetObject().AddComponent<WarningFlash>();
    moneyFlash.text = moneyText;
    return {panel, levelText, moneyText, moneyImage, moneyFlash};
}

// The parent of the tutorial panels, one per kind, all hidden until a level shows its kind.
engine::SceneObject& BuildTutorials(engine::Engine& engine, engine::SceneObject& canvas,
                                    std::vector<UIManager::TutorialPanels>& tutorialPanels) {
    engine::SceneObject& tutorial = UiGroup(engine, canvas, "TutorialPanel");
    for (auto [type, name] : {std::pair{TutorialTypes::Swerve, "SwerveTutorial"},
                              std::pair{TutorialTypes::Joystick, "JoystickTutorial"}}) {
        // On a glass band of its own, above the start button, so it reads over any scenery.
        engine::SceneObject& hint =
            UiPanel(engine, tutorial, name, Centred({0.0f, -150.0f}, {760.0f, 100.0f}));
        hint.GetComponent<ui::Image>()->SetCornerRadius(50.0f);
        hint.GetComponent<ui::Image>()->SetRaycastTarget(false);
        UiLabel(engine, hint, "Hint", "", ui::RectPlacement::Fill(), 44.0f);
        hint.SetActive(false);
        tutorialPanels.push_back({type, hint});
    }
    tutorial.SetActive(false);
    return tutorial;
}

ui::Button& BuildStartButton(engine::Engine& engine, engine::SceneObject& canvas) {
    ui::Button& start = UiButton(engine, canvas, "StartButton", "Start",
                                 Centred({0.0f, -350.0f}, {500.0f, 180.0f}));
    Paint(start, look::kGo);
    Caption(start).SetFontSize(80.0f);
    return start;
}

// A hidden panel over the whole screen with its title and one button.
struct EndPanel {
    engine::Ref<engine::SceneObject> panel;
    engine::Ref<ui::Button> button;
};

EndPanel BuildEndPanel(engine::Engine& engine, engine::SceneObject& canvas, const std::string& name,
                       const std::string& title, const std::string& buttonName,
                       const std::string& caption, const glm::vec4& buttonColor) {
    engine::SceneObject& panel = HiddenPanel(engine, canvas, name, title);
    // Goes under a panel that is already inactive, so the button stays hidden until the panel is
    // shown.
    ui::Button& button =
        UiButton(engine, panel, buttonName, caption, Centred({0.0f, -300.0f}, {500.0f, 180.0f}));
    Paint(button, buttonColor);
    return {panel, button};
}

// The win and lose panels, which cover every control built before them, the loading panel,
// and the flow controller over them all, with the next and retry buttons bound.
UIManager& BuildFlowController(engine::Engine& engine, engine::SceneObject& canvas,
                               const FlowAssets& assets, UIManager::SceneTypes sceneType,
                               UIManager::UIPanels panels, const InGameBar& bar) {
    const EndPanel win =
        BuildEndPanel(engine, canvas, "WinPanel", "You win!", "NextButton", "Next", look::kGo);
    const EndPanel lose = BuildEndPanel(engine, canvas, "LosePanel", "Try again", "RetryButton",
                                        "Retry", look::kAccent);
    panels.winPanel = win.panel;
    panels.losePanel = lose.panel;
    panels.loadingPanel = HiddenPanel(engine, canvas, "LoadingPanel", "Loading");
    const UIManager::SharedAssets shared{assets.gameData, assets.gameSettings,
                                         assets.leaderBoardData};
    auto& controller = engine.CreateObject("UIManager")
                           .AddComponent<UIManager>(assets.storage, shared, assets.levelData,
                                                    assets.incrementalHolder);
    const engine::Ref<UIManager> flow(controller);
    win.button->AddListener([flow] {
        if (flow) flow->NextButtonClicked();
    });
    lose.button->AddListener([flow] {
        if (flow) flow->RetryButtonClicked();
    });
    controller.sceneType = sceneType;
    controller.uIPanels = std::move(panels);
    controller.levelText = bar.levelText;
    controller.moneyText = bar.moneyText;
    controller.moneyImage = bar.moneyImage;
    controller.moneyFlash = bar.moneyFlash;
    return controller;
}

}  // namespace

// Drawn in build order: each panel here lies over the ones built before it.
UIManager& BuildLoadingUi(engine::Engine& engine, engine::SceneObject& canvas,
                          const FlowAssets& assets) {
    const engine::BuildScope building(engine);
    UIManager::UIPanels panels;
    const InGameBar bar = BuildInGameBar(engine, canvas);
    panels.inGamePanel = bar.panel;
    panels.tutorialPanel = BuildTutorials(engine, canvas, panels.tutorialPanels);
    return BuildFlowController(engine, canvas, assets, UIManager::SceneTypes::Loading,
                               std::move(panels), bar);
}

UIManager& BuildLevelUi(engine::Engine& engine, engine::SceneObject& canvas,
                        const FlowAssets& assets, float odd, const TutorialHintsContent& hints,
                        const BallCareers* careers) {
    const engine::BuildScope building(engine);
    UIManager::UIPanels panels;
    const InGameBar bar = BuildInGameBar(engine, canvas);
    panels.inGamePanel = bar.panel;
    panels.tutorialPanel = BuildTutorials(engine, canvas, panels.tutorialPanels);
    panels.incrementalPanel = BuildUpgradesPanel(engine, canvas, assets.incrementalHolder);
    panels.startButton = BuildStartButton(engine, canvas);
    // The open bet panel covers the start button and the upgrades until it is closed.
    panels.betManager = BuildBetBoard(engine, canvas, odd, careers);
    auto& hint = engine.CreateObject("TutorialHints").AddComponent<TutorialHint>();
    for (const UIManager::TutorialPanels& entry : panels.tutorialPanels)
        hint.hintTexts.emplace_back(entry.tutorialPanel->GetComponentInChildren<ui::Text>());
    hint.startButton = panels.startButton->GetObject();
    hint.betBoard = panels.betManager->GetObject();
    hint.startHint = hints.start;
    hint.betsHint = hints.bets;
    hint.waitHint = hints.wait;
    hint.raceHint = hints.race;
    panels.levelEndPanel = BuildLevelEndPanel(engine, canvas);
    auto& escape = engine.CreateObject("EscapeKey").AddComponent<EscapeKey>();
    escape.startButton = panels.startButton;
    escape.betManager = panels.betManager;
    return BuildFlowController(engine, canvas, assets, UIManager::SceneTypes::Level,
                               std::move(panels), bar);
}

IncrementalButton& BuildUpgradeButton(engine::Engine& engine, engine::SceneObject& parent,
                                      IncrementalHolder& holder, int index,
                                      const std::string& title, glm::vec2 centre) {
    const engine::BuildScope building(engine);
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
    BuildUpgradeButton(engine, panel, holder, IncrementalHolder::kNextTrack, "Track",
                       {-350.0f, 0.0f});
    BuildUpgradeButton(engine, panel, holder, IncrementalHolder::kNextBall, "Ball", {0.0f, 0.0f});
    BuildUpgradeButton(engine, panel, holder, IncrementalHolder::kEarningsPerBall, "Income",
                       {350.0f, 0.0f});
    return panel;
}

LevelEndPanel& BuildLevelEndPanel(engine::Engine& engine, engine::SceneObject& canvas) {
    const engine::BuildScope building(engine);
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
    Caption(claim).SetColor(look::kDarkText);

    auto& panel = object.AddComponent<LevelEndPanel>();
    panel.trackEarningsText = track;
    panel.plusText = plus;
    panel.guessEarningsText = guess;
    panel.claimButton = claim;
    panel.buttonText = Caption(claim);
    object.SetActive(false);
    return panel;
}

namespace {

// Makes both the bot tiles, with an empty name, and the player's tile. The returned record holds
// references, so copying it does not copy the tile. Each tile starts at the centre of its parent,
// so they all lie on one spot until the board lays them out.
Tiles BuildTile(engine::Engine& engine, engine::SceneObject& parent, const std::string& name,
                const std::string& shownName) {
    engine::SceneObject& tile = UiPanel(engine, parent, name, Centred({0.0f, 0.0f}, kTileSize));
    Paint(tile, look::kRow);
    Tiles record;
    record.tile = tile;
    // The rank spans -380 to -180 and the name -150 to 350, so both fit in the 800 wide tile with
    // 30 between them.
    record.order = UiLabel(engine, tile, "Order", "#0", Centred({-280.0f, 0.0f}, {200.0f, 90.0f}));
    record.order->SetColor(look::kSoftText);
    record.name =
        UiLabel(engine, tile, "Name", shownName, Centred({100.0f, 0.0f}, {500.0f, 90.0f}));
    return record;
}

// The ranking board's window onto its column of tiles, in canvas units from the canvas's centre:
// the player's tile stands at kPlayerTileY; the window shows the slots from four below the player
// (a bot goes round to the top once it is four and a half slots below, so wholly out of sight)
// up to just under the top bar, which keeps the money in view as the claim pays it, and is as
// wide as the screen, so the player's tile has room to swell; the next button sits below it.
constexpr float kPlayerTileY = -100.0f;
constexpr float kWindowBottomY = kPlayerTileY - 4.0f * kTileSize.y;
constexpr float kWindowTopY = ui::kReferenceResolution.y / 2.0f - kTopBarHeight - 10.0f;
constexpr float kNextButtonY = kWindowBottomY - 30.0f - 90.0f;

LeaderBoard& BuildRankingBoardObjects(engine::Engine& engine, LeaderBoardData& leaderBoardData,
                                      int botTiles) {
    engine::SceneObject& object = engine.CreateObject("LeaderBoard");
    object.AddComponent<ui::RectTransform>(ui::RectPlacement::Fill());
    // The glass under the top bar; the bar stays in view over the scene.
    ui::RectPlacement belowTheBar = ui::RectPlacement::Fill();
    belowTheBar.pivot = {0.5f, 0.0f};
    belowTheBar.sizeDelta = {0.0f, -kTopBarHeight};
    engine::SceneObject& holder = UiPanel(engine, object, "LeaderBoardPanel", belowTheBar);
    const float windowCentreY = (kWindowTopY + kWindowBottomY) / 2.0f;
    // Placed from the canvas's centre, as the holder's centre lies half the bar below it.
    engine::SceneObject& window =
        UiGroup(engine, holder, "TileWindow",
                Centred({0.0f, windowCentreY + kTopBarHeight / 2.0f},
                        {ui::kReferenceResolution.x, kWindowTopY - kWindowBottomY}));
    window.AddComponent<ui::RectMask>();
    engine::SceneObject& tileArea =
        UiGroup(engine, window, "Tiles", Centred({0.0f, kPlayerTileY - windowCentreY}, kTileSize));

    std::vector<Tiles> tiles;
    for (int i = 0; i < botTiles; ++i)
        tiles.push_back(BuildTile(engine, tileArea, "Tile" + std::to_string(i), ""));
    // Built last, so the player's tile is drawn over the bot that stands level with it.
    Tiles player = BuildTile(engine, tileArea, "PlayerTile", "You");
    Paint(*player.tile, look::kGold);
    player.order->SetColor(look::kDarkText);
    player.name->SetColor(look::kDarkText);
    player.name->SetStyle(ui::FontStyle::Bold);
    // The climb rewrites the player's rank from its first update on; until then (the tile's
    // 0.2 s pop) it shows the rank the player stands at.
    player.orderValue = leaderBoardData.playerOrder;
    player.order->SetText(RankLabel(player.orderValue));

    ui::Button& next = UiButton(engine, object, "NextButton", "Next",
                                Centred({0.0f, kNextButtonY}, {500.0f, 180.0f}));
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
    // The board is wired up before its creation call lays the tiles out.
    const engine::BuildScope building(engine);
    LeaderBoard& board = BuildRankingBoardObjects(engine, leaderBoardData, botTiles);
    board.GetObject().SetParent(&canvas);
    return board;
}
