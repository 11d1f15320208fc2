#include "scenes/BetBoardRecipes.h"

#include "betting/BetManager.h"
#include "betting/BetPart.h"
#include "careers/CareerLine.h"
#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "scenes/UiPieces.h"
#include "services/WarningFlash.h"

namespace {

constexpr glm::vec2 kRowSize{1080.0f, 150.0f};

// One bet row: the ball's picture and name (with its career under it, when kept), the stake and
// win labels and the two stakes.
engine::SceneObject& BuildBetRow(engine::Engine& engine, const BallCareers* careers) {
    engine::SceneObject& row = engine.CreateObject("BetPart");
    row.AddComponent<ui::RectTransform>(Centred({0.0f, 0.0f}, kRowSize));
    // A band behind the row that lets clicks through to the panel, as the rest of the row does.
    auto& band = row.AddComponent<ui::Image>();
    band.SetColor(look::kRow);
    band.SetCornerRadius(24.0f);
    band.SetRaycastTarget(false);
    engine::SceneObject& preview =
        UiGroup(engine, row, "Preview", Centred({-430.0f, 0.0f}, {110.0f, 110.0f}));

    auto& part = row.AddComponent<BetPart>();
    part.previewImage = preview.AddComponent<ui::Image>();
    // A career line goes under the name, which moves up to make room for it.
    const ui::RectPlacement name = careers ? Centred({-255.0f, 24.0f}, {250.0f, 60.0f})
                                           : Centred({-260.0f, 0.0f}, {200.0f, 100.0f});
    part.nameText = UiLabel(engine, row, "Name", "", name);
    part.nameText->SetStyle(ui::FontStyle::Bold);
    if (careers) {
        ui::Text& career =
            UiLabel(engine, row, "Career", "", Centred({-255.0f, -34.0f}, {250.0f, 50.0f}), 32.0f);
        career.SetColor(look::kSoftText);
        auto& line = career.GetObject().AddComponent<CareerLine>(*careers);
        line.row = part;
        line.text = career;
    }
    part.betText =
        UiLabel(engine, row, "Bet", "", Centred({-30.0f, 25.0f}, {260.0f, 50.0f}), 36.0f);
    part.betText->SetColor(look::kSoftText);
    part.winText =
        UiLabel(engine, row, "Win", "", Centred({-30.0f, -25.0f}, {260.0f, 50.0f}), 36.0f);
    part.winText->SetColor(look::kGold);
    part.betButton10 =
        UiButton(engine, row, "Bet10", "10", Centred({250.0f, 0.0f}, {150.0f, 120.0f}));
    part.betButton20 =
        UiButton(engine, row, "Bet20", "20", Centred({410.0f, 0.0f}, {150.0f, 120.0f}));
    Paint(*part.betButton20, look::kAccent);
    // A stake refused for want of money flashes its button.
    for (ui::Button* stake : {part.betButton10.Get(), part.betButton20.Get()}) {
        engine::SceneObject& object = stake->GetObject();
        object.AddComponent<WarningFlash>().image = object.GetComponent<ui::Image>();
    }
    return row;
}

}  // namespace

BetManager& BuildBetBoard(engine::Engine& engine, engine::SceneObject& canvas, float odd,
                          const BallCareers* careers) {
    const engine::BuildScope building(engine);
    engine::SceneObject& object = UiGroup(engine, canvas, "BetBoard");
    ui::RectPlacement openPlacement = Centred({0.0f, 0.0f}, {360.0f, 140.0f});
    openPlacement.anchorMin = openPlacement.anchorMax = {0.5f, 0.0f};
    openPlacement.anchoredPosition = {0.0f, 440.0f};
    ui::Button& open = UiButton(engine, object, "OpenButton", "Bets", openPlacement);
    Paint(open, look::kAccent);

    // The glass covers the whole screen; the rows and the close button keep to a column of the
    // rows' width down its middle, however wide the window.
    engine::SceneObject& panel = UiPanel(engine, object, "BetPanel");
    ui::RectPlacement columnPlacement = ui::RectPlacement::Fill();
    columnPlacement.anchorMin.x = columnPlacement.anchorMax.x = 0.5f;
    columnPlacement.sizeDelta.x = kRowSize.x;
    ui::RectPlacement closePlacement = Centred({-100.0f, -220.0f}, {140.0f, 140.0f});
    closePlacement.anchorMin = closePlacement.anchorMax = {1.0f, 1.0f};
    // Beside the panel, not inside it: after a race the board hides the panel but leaves both
    // buttons as they were, so a close button inside it would leave no way back to the bets.
    engine::SceneObject& closeColumn = UiGroup(engine, object, "CloseColumn", columnPlacement);
    ui::Button& close = UiButton(engine, closeColumn, "CloseButton", "X", closePlacement);
    Paint(close, look::kStop);
    close.GetObject().SetActive(false);

    // Across the whole column: the board sizes it as 0 across its anchors and as tall as its
    // rows.
    engine::SceneObject& rowsColumn = UiGroup(engine, panel, "RowsColumn", columnPlacement);
    ui::RectPlacement rowsPlacement = Centred({0.0f, -300.0f}, {0.0f, 0.0f});
    rowsPlacement.anchorMin = {0.0f, 1.0f};
    rowsPlacement.anchorMax = {1.0f, 1.0f};
    rowsPlacement.pivot = {0.5f, 1.0f};
    auto& rows =
        UiGroup(engine, rowsColumn, "Rows", rowsPlacement).AddComponent<ui::VerticalLayoutGroup>();

    auto& board = object.AddComponent<BetManager>();
    board.betPartTemplate = [careers](engine::Engine& e) -> engine::SceneObject& {
        return BuildBetRow(e, careers);
    };
    board.betPartParent = rows;
    board.panelOpenButton = open;
    board.panelCloseButton = close;
    board.panel = panel;
    board.odd = odd;
    panel.SetActive(false);
    return board;
}
