/*
 * Shows the player's climb on a board of one player tile and a fixed set of bot tiles that are
 * reused as they scroll out of view. LeaderBoardExecute draws a target rank and starts MoveTile,
 * which counts the rank down while the bots slide past; InsertPlayerTile then makes room for the
 * player and AnimationDone offers the next button. TileReturnBack and TireReturnBackSecond instead
 * move the ranks one step per call and end in SettleAtTarget. Both ways share leaderBoardData,
 * playerOrderTarget and the tiles' orderValue. GenerateTiles has to come first, as it sets the
 * tile height and rectangles.
 */
#include "ranking/LeaderBoard.h"

#include <algorithm>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>

#include "flow/UIManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Numbers.h"
#include "platform/core/Wiring.h"
#include "platform/tween/TweenSystem.h"
#include "ranking/ClimbTarget.h"
#include "ranking/LeaderBoardSave.h"
#include "services/Vibration.h"

namespace {

// A bot is out of view once it stands more than four and a half tiles below the player.
constexpr float kSlotsBelowView = 4.5f;
constexpr float kSwellSeconds = 0.2f;
constexpr float kCountDownSeconds = 4.0f;
constexpr float kInsertSeconds = 0.3f;
constexpr float kSettleSeconds = 1.0f;
// Added to the player tile's scale at the start of a climb and taken off again at its end, so the
// two must stay equal and opposite.
const glm::vec3 kSwell{0.2f};

}  // namespace

void LeaderBoard::OnCreate() {
    // The newest board wins: an older one still registered is destroyed before this one takes its
    // place.
    if (LeaderBoard* older = Instance.Get(); older && older != this) {
        GetEngine().Destroy(older->GetObject());
    }
    Instance = engine::Ref<LeaderBoard>(this);
    CheckWiring();
    GenerateTiles();
}

void LeaderBoard::CheckWiring() const {
    const engine::Wiring wiring(*this);
    wiring.Needs(animator, "animator")
        .Needs(nextButton, "nextButton")
        .NeedsEach(holders, "holders");
    // Every tile is placed through its rectangle, and shows its rank (and a bot its name).
    const auto tileWired = [&wiring](const Tiles& tile, const char* which, bool named) {
        wiring.Needs(tile.tile, which).Needs(tile.order, which);
        if (named) wiring.Needs(tile.name, which);
        wiring.Needs(tile.tile->GetComponent<ui::RectTransform>() != nullptr,
                     std::string("ui::RectTransform on ") + which);
    };
    tileWired(playerTile, "playerTile", false);
    for (const Tiles& tile : tiles) tileWired(tile, "tiles entry", true);
}

void LeaderBoard::OnFrame() {
    if (debugKeys && GetEngine().GetInput().GetKeyDown(engine::Key::Space))
        LeaderBoardExecute(true);
}

// Board ------------------------------------------------------------------------------------

void LeaderBoard::GenerateTiles() {
    auto* playerRect = playerTile.tile->GetComponent<ui::RectTransform>();
    playerTile.tileRect = engine::Ref<ui::RectTransform>(playerRect);
    // The player tile's height is the spacing of the whole board, so later positions and the
    // out-of-view limit are multiples of it.
    _height = playerRect->Size().y;
    playerRect->SetAnchoredPosition({0.0f, 0.0f});

    const int32_t playerOrder = leaderBoardData.playerOrder;
    for (size_t i = 0; i < tiles.size(); ++i) {
        const int index = static_cast<int>(i);
        // Above, level, two above, one below, ...: the board fills outwards from the player.
        const int slot = index % 2 == 0 ? index / 2 + 1 : -(index - 1) / 2;
        AssignTileValues(tiles[i], playerOrder, slot);
    }
}

void LeaderBoard::AssignTileValues(Tiles& tile, int32_t playerOrder, int slot) {
    // A slot above the player is a smaller rank: at rank 50, slot 1 is rank 49, one height up, and
    // slot -2 is rank 52, two heights down. A slot that would rank above 1 leaves the tile
    // unplaced with no tileRect set here, and the climb skips tiles without one.
    const int32_t rank = engine::SaturatingSub(playerOrder, slot);
    if (rank < 1) return;
    auto* rect = tile.tile->GetComponent<ui::RectTransform>();
    rect->SetAnchoredPosition({0.0f, static_cast<float>(slot) * _height});
    tile.orderValue = rank;
    tile.tileRect = engine::Ref<ui::RectTransform>(rect);
    WriteRankAndName(tile);
}

float LeaderBoard::CalculatePosition(float currentOrder, float playerOrder) const {
    // With the player at 50, rank 48 lies two heights above and rank 51 one below. The orders are
    // floats so that tiles glide between ranks during the count-down.
    return (playerOrder - currentOrder) * _height;
}

void LeaderBoard::UpdateTilePosition(Tiles& tile, float playerOrder) {
    // A tile the layout never placed has no rank that means anything on this board.
    if (!tile.tileRect) return;
    const auto placeAtRank = [&] {
        tile.tileRect->SetAnchoredPosition(
            {0.0f, CalculatePosition(static_cast<float>(tile.orderValue), playerOrder)});
    };
    placeAtRank();
    const int32_t rank = tile.orderValue;
    CheckTileIsOut(tile, playerOrder);
    // A tile that came back above the top goes there at once: left below for a frame, it would
    // be drawn there with its new rank.
    if (tile.orderValue != rank) placeAtRank();
}

void LeaderBoard::CheckTileIsOut(Tiles& tile, float playerOrder) {
    if (!tile.tileRect) return;
    if (tile.tileRect->AnchoredPosition().y < -kSlotsBelowView * _height) {
        ReassignTileOrder(tile, playerOrder);
    }
}

void LeaderBoard::ReassignTileOrder(Tiles& tile, float /*playerOrder*/) {
    // Tiles are recycled only on the way up, where the falling player rank pushes the bots down
    // and out of view.
    if (!_goesUp) return;
    Write("change order up");
    const auto best = std::min_element(
        tiles.begin(), tiles.end(),
        [](const Tiles& a, const Tiles& b) { return a.orderValue < b.orderValue; });
    const int32_t smallest = best->orderValue;
    // Nobody ranks above 1: the bot stays below until the board scrolls back.
    if (smallest <= 1) return;
    Write("smallest order " + std::to_string(smallest));
    // The tile takes the rank just above the best one on the board: if that is 44, it becomes 43.
    // A second tile leaving in the same pass then finds 43 and becomes 42, so the two do not
    // clash.
    tile.orderValue = smallest - 1;
    WriteRankAndName(tile);
}

void LeaderBoard::SetOrderAndName() {
    const int32_t playerOrder = leaderBoardData.playerOrder;
    // At rank 50 the player's tile gets 51 and the bots get 48, 49, 50 and so on by index. Near
    // the top a bot's value can fall below 1, and BotNameIndex still finds it a name.
    playerTile.orderValue = engine::SaturatingAdd(playerOrder, 1);
    WriteRank(playerTile);
    for (size_t i = 0; i < tiles.size(); ++i) {
        tiles[i].orderValue = engine::SaturatingAdd(playerOrder, static_cast<int32_t>(i) - 2);
        WriteRankAndName(tiles[i]);
    }
}

void LeaderBoard::Hide() {
    for (const auto& holder : holders) holder->SetActive(false);
}

void LeaderBoard::WriteRank(Tiles& tile) const { tile.order->SetText(RankLabel(tile.orderValue)); }

void LeaderBoard::WriteRankAndName(Tiles& tile) const {
    WriteRank(tile);
    // The name follows from the rank, so a tile given a new rank here also changes its name. The
    // list must hold at least one name.
    tile.name->SetText(names[BotNameIndex(tile.orderValue, names.size())]);
}

// Climb ------------------------------------------------------------------------------------

void LeaderBoard::LeaderBoardExecute(bool goesUp) {
    _goesUp = goesUp;
    for (const auto& tile : tiles) tile.tile->SetActive(true);
    for (const auto& holder : holders) holder->SetActive(true);

    const int32_t playerOrder = leaderBoardData.playerOrder;
    // At rank 1 there is nothing to climb, and DrawClimbTarget expects 2 or more, so the board
    // goes straight to its finished state.
    if (playerOrder <= 1) {
        AnimationDone();
        return;
    }
    playerOrderTarget = DrawClimbTarget(Rand(), playerOrder);
    StartRoutine(MoveTile(playerOrder, playerOrderTarget));
}

// Swells the player tile, counts the rank down to the target, then inserts the player. Each wait
// uses the same constant as the tween it follows; a shorter wait would let InsertPlayerTile read a
// rank still on its way.
engine::Routine LeaderBoard::MoveTile(int32_t playerOrder, int32_t targetOrder) {
    tween::TweenSystem& tweens = tween::Tweens(GetEngine());
    tweens.Start(tween::ScaleBy(*playerTile.tile, kSwell, kSwellSeconds));
    co_await engine::Wait(kSwellSeconds);

    // The rank lives outside the routine: the tween belongs to the board's object and may
    // outlast a routine that ends early when the board is switched off.
    auto rank = std::make_shared<float>(static_cast<float>(playerOrder));
    const engine::Ref<LeaderBoard> self(this);
    tweens.Start(tween::FloatTo([rank] { return *rank; }, [rank](float value) { *rank = value; },
                                static_cast<float>(targetOrder), kCountDownSeconds)
                     .SetEase(tween::Ease::InOutSine)
                     .SetTarget(GetObject())
                     .OnUpdate([self, rank] {
                         if (LeaderBoard* board = self.Get()) board->ShowCountDownRank(*rank);
                     }));
    co_await engine::Wait(kCountDownSeconds);

    InsertPlayerTile();
}

void LeaderBoard::ShowCountDownRank(float rank) {
    const int32_t shown = engine::SaturateToInt32(rank);
    playerTile.orderValue = shown;
    leaderBoardData.playerOrder = shown;
    // Saved at each update, so a climb cut short leaves the last rank shown in the store rather
    // than the one it began with.
    LeaderBoardSave::SaveData(leaderBoardData);
    WriteRank(playerTile);
    // The bots get the fractional rank, not the whole number shown, so they scroll smoothly
    // instead of jumping a full tile.
    for (auto& tile : tiles) UpdateTilePosition(tile, rank);
}

void LeaderBoard::InsertPlayerTile() {
    tween::TweenSystem& tweens = tween::Tweens(GetEngine());
    const int32_t target = leaderBoardData.playerOrder;
    for (auto& tile : tiles) {
        // Bots at the target rank or below it move down one to make room. With target 40, the bot
        // at 39 stays, while the one at 40 becomes 41 and slides from level with the player to one
        // height below.
        if (!tile.tileRect || tile.orderValue < target) continue;
        tile.orderValue = engine::SaturatingAdd(tile.orderValue, 1);
        // Only the rank is rewritten: the bot that was passed keeps its name, which
        // WriteRankAndName would swap for that of the new rank.
        WriteRank(tile);
        Write(tile.name->GetText() + " " + std::to_string(tile.orderValue));

        const engine::Ref<ui::RectTransform> rect = tile.tileRect;
        const float height =
            CalculatePosition(static_cast<float>(tile.orderValue), static_cast<float>(target));
        tweens.Start(tween::FloatTo([rect] { return rect ? rect->AnchoredPosition().y : 0.0f; },
                                    [rect](float y) {
                                        if (rect) rect->SetAnchoredPosition({0.0f, y});
                                    },
                                    height, kInsertSeconds)
                         .SetEase(tween::Ease::InOutSine)
                         .SetTarget(*tile.tile));
    }

    const engine::Ref<LeaderBoard> self(this);
    // The next button appears only once the player tile is back to its normal size.
    tweens.Start(tween::ScaleBy(*playerTile.tile, -kSwell, kInsertSeconds).OnComplete([self] {
        if (LeaderBoard* board = self.Get()) board->AnimationDone();
    }));
}

void LeaderBoard::AnimationDone() {
    // Lets the clip steps act again after a settled climb.
    complete = false;
    animator->Play("Default");
    nextButton->GetObject().SetActive(true);
    Write("Animation Done");
    // Cleared before adding, so a second pass through here leaves one click handler, not two.
    nextButton->RemoveAllListeners();
    const engine::Ref<LeaderBoard> self(this);
    nextButton->AddListener([self] {
        if (LeaderBoard* board = self.Get()) board->OnNextButtonClicked();
    });
}

void LeaderBoard::OnNextButtonClicked() {
    Hide();
    nextButton->GetObject().SetActive(false);
    Vibration::Vibrate(GetEngine(), VibrationType::SoftImpact);
    nextButton->RemoveAllListeners();
    Call(UIManager::Instance(GetEngine()), &UIManager::ShowStartButton);
}

// Clip steps -------------------------------------------------------------------------------

void LeaderBoard::TileReturnBack(int index) {
    // Steps that arrive after the climb has settled are ignored, as are indexes with no tile.
    if (complete || !IsTileIndex(index)) return;
    const auto count = static_cast<int32_t>(tiles.size());
    playerTile.orderValue = engine::SaturatingSub(playerTile.orderValue, 1);
    WriteRank(playerTile);

    Tiles& stepped = tiles[static_cast<size_t>(index)];
    // The stepped tile jumps over the whole set, then moves up one with the others. With seven
    // tiles at 48 to 54, stepping the one at 54 takes it to 47 and then 46, while the rest become
    // 47 to 52, so the ranks stay consecutive.
    stepped.orderValue = engine::SaturatingSub(stepped.orderValue, count);
    WriteRankAndName(stepped);
    for (auto& tile : tiles) {
        tile.orderValue = engine::SaturatingSub(tile.orderValue, 1);
        WriteRankAndName(tile);
    }

    if (playerOrderTarget != engine::SaturatingAdd(stepped.orderValue, 3)) return;
    SettleAtTarget(index);
    AnimationDone();
}

void LeaderBoard::TireReturnBackSecond(int index) {
    if (complete || !IsTileIndex(index)) return;
    const auto count = static_cast<int32_t>(tiles.size());
    playerTile.orderValue = engine::SaturatingAdd(playerTile.orderValue, 1);
    WriteRank(playerTile);

    Tiles& stepped = tiles[static_cast<size_t>(index)];
    // The tile may have been hidden by an earlier step that gave it the target rank.
    stepped.tile->SetActive(true);
    // The reverse of the jump in TileReturnBack, but the other bots keep their ranks: with seven
    // tiles, one at 46 becomes 53.
    stepped.orderValue = engine::SaturatingAdd(stepped.orderValue, count);
    WriteRankAndName(stepped);
    // The target rank belongs to the player's tile, so a bot that lands on it is hidden.
    if (stepped.orderValue == playerOrderTarget) {
        stepped.tile->SetActive(false);
        return;
    }

    if (playerOrderTarget != engine::SaturatingAdd(stepped.orderValue, 3)) return;
    SettleAtTarget(index);
}

void LeaderBoard::SettleAtTarget(int index) {
    // Blocks further clip steps until AnimationDone clears it.
    complete = true;
    leaderBoardData.playerOrder = playerOrderTarget;
    LeaderBoardSave::SaveData(leaderBoardData);
    animator->SetFloat("Speed", 0.0f);
    // The start point moves back by 5/39 for each index: index 0 gives 35/39, about 0.90, and
    // index 6 gives 5/39, about 0.13.
    animator->Play("LeaderBoardAnimation", 0, (35.0f - 5.0f * static_cast<float>(index)) / 39.0f);
    tween::Tweens(GetEngine()).Start(tween::ScaleBy(*playerTile.tile, -kSwell, kSettleSeconds));
    // Written outright, since the steps move the tile's rank by one at a time and need not have
    // brought it exactly to the target.
    playerTile.orderValue = playerOrderTarget;
    WriteRank(playerTile);
}

bool LeaderBoard::IsTileIndex(int index) const {
    // The sign is tested before the cast, because a negative index would turn into a huge size_t.
    if (index >= 0 && static_cast<size_t>(index) < tiles.size()) return true;
    Write("[ranking] no bot tile at index " + std::to_string(index) + ": step skipped");
    return false;
}
