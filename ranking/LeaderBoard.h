#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "ranking/BotNames.h"
#include "ranking/LeaderBoardData.h"
#include "ranking/Tiles.h"

// The level-end ranking board: the player's tile in the middle, bot tiles with ranks and first
// names above (better) and below (worse), and the climb that lifts the player some ranks after
// every race. A tile of rank r stands (p - r) tile heights above the player at rank p; a bot
// that scrolls far enough below the player comes back above the best bot on the board, so a
// few tiles serve a climb of any length.
//
// One board per scene: a newer board destroys the scene object of the older one.
class LeaderBoard : public engine::Behaviour {
public:
    static inline engine::Ref<LeaderBoard> Instance;

    explicit LeaderBoard(LeaderBoardData& leaderBoardData) : leaderBoardData(leaderBoardData) {}

    // Lays the bot tiles out around the player's stored rank: slots above and level with or
    // below the player, taken in turn down the list.
    void GenerateTiles();
    // Shows the board and starts a climb. `goesUp` lets bots that drop out of view below come
    // back above the top; it does not change how far the player climbs.
    void LeaderBoardExecute(bool goesUp);
    // Ends a climb: the next button shows, bound to one handler that hides the board and brings
    // the start button back.
    void AnimationDone();
    // Steps for the board's animation clip: each moves the ranks one place and, once the tile
    // at `index` stands three ranks above the target, settles the player there. Kept for a clip
    // that calls them at frames of its own; the climb itself never does.
    void TileReturnBack(int index);
    void TireReturnBackSecond(int index);
    void Hide();

    LeaderBoardData& leaderBoardData;
    std::vector<Tiles> tiles;
    engine::Ref<anim::Animator> animator;
    Tiles playerTile;
    std::vector<engine::Ref<engine::SceneObject>> holders;
    engine::Ref<ui::Button> nextButton;
    bool complete = false;
    int32_t playerOrderTarget = 0;
    // Set by the scene when the game runs with its developer keys: only then does Space start
    // a climb at once, wherever the game stands.
    bool debugKeys = false;
    const std::vector<std::string> names = BotNames();

protected:
    void OnCreate() override;
    void OnFrame() override;

    // Stops the game at the board's creation when its recipe left out a wire it climbs with.
    void CheckWiring() const;

    // Where on the board a tile of rank `currentOrder` stands while the player is at the
    // fractional rank `playerOrder`.
    [[nodiscard]] float CalculatePosition(float currentOrder, float playerOrder) const;
    // Moves the tile to the height of its rank; one that has dropped out of view below comes
    // back above the top, and stands there at once.
    void UpdateTilePosition(Tiles& tile, float playerOrder);
    void CheckTileIsOut(Tiles& tile, float playerOrder);
    void ReassignTileOrder(Tiles& tile, float playerOrder);
    // Relabels the whole board from the stored rank, leaving every tile where it stands.
    void SetOrderAndName();

private:
    void AssignTileValues(Tiles& tile, int32_t playerOrder, int slot);
    engine::Routine MoveTile(int32_t playerOrder, int32_t targetOrder);
    void ShowCountDownRank(float rank);
    void InsertPlayerTile();
    void OnNextButtonClicked();
    // The end of both clip steps: the player is settled at the target and the clip frozen
    // where that tile stands.
    void SettleAtTarget(int index);
    [[nodiscard]] bool IsTileIndex(int index) const;

    void WriteRank(Tiles& tile) const;
    void WriteRankAndName(Tiles& tile) const;

    float _height = 0.0f;
    bool _goesUp = false;
};
