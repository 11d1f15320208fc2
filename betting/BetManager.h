#pragma once

#include <unordered_map>
#include <vector>

#include "betting/BetPart.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "race/BallData.h"

// The bet board of a level: one bet row per ball of the coming race, in a panel that the
// player opens and closes. It pays the bet on a race's first finisher.
class BetManager : public engine::Behaviour {
public:
    static inline engine::Ref<BetManager> Instance;

    // Builds one row; its root carries a BetPart.
    engine::Template betPartTemplate;
    // The rows are cloned under it and stacked top to bottom.
    engine::Ref<ui::VerticalLayoutGroup> betPartParent;
    engine::Ref<ui::Button> panelOpenButton;
    engine::Ref<ui::Button> panelCloseButton;
    engine::Ref<engine::SceneObject> panel;
    // Every row's win amount is its stake times this.
    float odd = 1.0f;

    // Replaces the rows with fresh ones, without stakes, for a fresh list of ball copies: the
    // rows there are serve again, each as a new one would (see BetPart::Renew), rows beyond the
    // list go and rows it lacks are built.
    void Init(BallDataList ballDataContainer);
    void ClosePanel();
    // Pays the bet on the race's first finisher into the guess earnings; true when it won money.
    bool FirstBallReached(int ballIndex);
    // The win amount of the row for this ball; 0 when no row has it.
    [[nodiscard]] float GetWinAmount(int ballIndex) const;

    // The rows in ball-list order.
    [[nodiscard]] const std::vector<engine::Ref<BetPart>>& BetParts() const { return _betParts; }

protected:
    void OnCreate() override;

private:
    void OpenPanel();
    void DestroyAllBetParts();
    void FitLayoutParentToRows();
    [[nodiscard]] BetPart* FindRow(int ballIndex) const;

    std::vector<engine::Ref<BetPart>> _betParts;
    // Ball index to the position of its first row: every standings refill asks for win amounts.
    std::unordered_map<int, size_t> _rowOfBall;
};
