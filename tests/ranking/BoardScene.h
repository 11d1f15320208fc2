#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "TempStorage.h"
#include "TestEngine.h"
#include "platform/anim/Animator.h"
#include "platform/haptics/RecordingHapticsBackend.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputDispatcher.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ranking/LeaderBoard.h"
#include "ranking/LeaderBoardData.h"
#include "ranking/LeaderBoardSave.h"

// Opens the steps the climb runs every frame to tests that need to stand the player at an
// exact fractional rank.
class ProbedBoard : public LeaderBoard {
public:
    using LeaderBoard::LeaderBoard;
    using LeaderBoard::SetOrderAndName;
    using LeaderBoard::UpdateTilePosition;
};

// A level-end ranking board as a level scene holds it: a canvas, one holder with the player's
// tile and the bot tiles, a next button, and the board's animation controller. Tiles are 120
// units high. Before the board lays them out, every bot tile stands where its scene put it
// (far below the view) showing "#0" and "Editor", so a tile the layout leaves alone is plain.
struct BoardScene {
    static constexpr float kTileHeight = 120.0f;

    explicit BoardScene(int32_t playerOrder, int botCount = 10, uint64_t seed = 7)
        : data(store.Storage()), haptics(haptics::InstallRecordingHaptics(t.engine)) {
        tween::Install(t.engine);
        t.engine.GetRandom().Seed(seed);
        data.playerOrder = playerOrder;
        t.engine.RegisterScene("Board",
                               [this, botCount](engine::Engine& e) { Build(e, botCount); });
        t.engine.OpenScene("Board");
    }

    static float EditorHeight(size_t index) { return -5000.0f - static_cast<float>(index); }

    [[nodiscard]] Tiles& Bot(size_t index) { return board->tiles[index]; }
    [[nodiscard]] static float HeightOf(const Tiles& tile) {
        return tile.tile->GetComponent<ui::RectTransform>()->AnchoredPosition().y;
    }
    [[nodiscard]] std::string SavedText() {
        return store.Preferences().GetString(LeaderBoardSave::kKey, "");
    }
    [[nodiscard]] static std::string SavedForm(int32_t rank) {
        return "{\"playerOrder\":" + std::to_string(rank) + "}";
    }
    [[nodiscard]] bool Done() const { return t.log.Contains("Animation Done"); }
    // Runs a started climb to its end; false if it never ends.
    bool FinishClimb() {
        return t.runner.StepUntil([this] { return Done(); }, 10.0);
    }

    TestEngine t;
    TempStorage store;
    LeaderBoardData data;
    haptics::RecordingHapticsBackend& haptics;
    ProbedBoard* board = nullptr;
    engine::SceneObject* holder = nullptr;
    anim::Animator* animator = nullptr;

private:
    Tiles MakeTile(engine::Engine& e, engine::SceneObject& parent, const std::string& name,
                   float height) {
        engine::SceneObject& tile = e.CreateObject(name, &parent);
        ui::RectPlacement placement;
        placement.anchoredPosition = {0.0f, height};
        placement.sizeDelta = {900.0f, kTileHeight};
        tile.AddComponent<ui::RectTransform>(placement);
        auto& order = e.CreateObject("Order", &tile).AddComponent<ui::Text>("#0");
        auto& label = e.CreateObject("Name", &tile).AddComponent<ui::Text>("Editor");
        Tiles made;
        made.tile = engine::Ref<engine::SceneObject>(tile);
        made.order = engine::Ref<ui::Text>(order);
        made.name = engine::Ref<ui::Text>(label);
        return made;
    }

    void Build(engine::Engine& e, int botCount) {
        e.CreateObject("EventSystem").AddComponent<ui::InputDispatcher>();
        engine::SceneObject& canvas = e.CreateObject("Canvas");
        canvas.AddComponent<ui::Canvas>();

        engine::SceneObject& root = e.CreateObject("LeaderBoard", &canvas);
        root.AddComponent<ui::RectTransform>(ui::RectPlacement::Fill());
        holder = &e.CreateObject("Holder", &root);
        holder->AddComponent<ui::RectTransform>(ui::RectPlacement::Fill());
        holder->SetActive(false);

        std::vector<Tiles> bots;
        for (int i = 0; i < botCount; ++i) {
            bots.push_back(MakeTile(e, *holder, "Bot " + std::to_string(i),
                                    EditorHeight(static_cast<size_t>(i))));
        }
        Tiles player = MakeTile(e, *holder, "Player", 300.0f);
        player.name->SetText("You");

        engine::SceneObject& next = e.CreateObject("Next", &root);
        ui::RectPlacement nextPlacement;
        nextPlacement.anchoredPosition = {0.0f, -800.0f};
        nextPlacement.sizeDelta = {400.0f, 150.0f};
        next.AddComponent<ui::RectTransform>(nextPlacement);
        auto& nextButton = next.AddComponent<ui::Button>();
        next.SetActive(false);

        animator = &root.AddComponent<anim::Animator>();
        animator->AddState({"Default", 0});
        animator->AddState({"LeaderBoardAnimation", 0, 2.0f, false, 1.0f, "Speed"});
        animator->AddFloat("Speed", 1.0f);

        board = &root.AddComponent<ProbedBoard>(data);
        board->tiles = std::move(bots);
        board->playerTile = player;
        board->animator = engine::Ref<anim::Animator>(animator);
        board->holders = {engine::Ref<engine::SceneObject>(*holder)};
        board->nextButton = engine::Ref<ui::Button>(nextButton);
    }
};
