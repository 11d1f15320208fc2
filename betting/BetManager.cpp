#include "betting/BetManager.h"

#include <algorithm>
#include <glm/vec2.hpp>

#include "flow/UIManager.h"
#include "platform/core/Wiring.h"
#include "platform/ui/RectTransform.h"

void BetManager::OnCreate() {
    Instance = this;
    const engine::Wiring wiring(*this);
    wiring.Needs(static_cast<bool>(betPartTemplate), "betPartTemplate")
        .Needs(betPartParent, "betPartParent")
        .Needs(panelOpenButton, "panelOpenButton")
        .Needs(panelCloseButton, "panelCloseButton")
        .Needs(panel, "panel");
    // The rows' parent is sized to hold them.
    wiring.Needs(betPartParent->GetObject().GetComponent<ui::RectTransform>() != nullptr,
                 "ui::RectTransform on its betPartParent");
}

void BetManager::Init(BallDataList ballDataContainer) {
    const engine::Ref<BetManager> self(this);
    panelOpenButton->RemoveAllListeners();
    panelOpenButton->AddListener([self] {
        if (self) self->OpenPanel();
    });
    panelCloseButton->RemoveAllListeners();
    panelCloseButton->AddListener([self] {
        if (self) self->ClosePanel();
    });

    // The rows of the last race serve again, as fresh as new ones: a race's end at a thousand
    // balls built a thousand rows of nine objects each, and threw as many away.
    const bool allThere = std::all_of(_betParts.begin(), _betParts.end(),
                                      [](const engine::Ref<BetPart>& row) { return bool(row); });
    if (!allThere) DestroyAllBetParts();
    const size_t kept = std::min(_betParts.size(), ballDataContainer.size());
    for (size_t i = kept; i < _betParts.size(); ++i) GetEngine().Destroy(_betParts[i]->GetObject());
    _betParts.resize(kept);
    _rowOfBall.clear();
    for (size_t i = 0; i < kept; ++i) {
        BetPart& row = *_betParts[i];
        row.GetObject().SetActive(true);
        row.Renew(*ballDataContainer[i], odd);
        _rowOfBall.try_emplace(row.BallIndex(), i);
    }

    for (size_t i = kept; i < ballDataContainer.size(); ++i) {
        const engine::Ref<engine::SceneObject> row =
            GetEngine().Instantiate(betPartTemplate, betPartParent->GetObject());
        BetPart* betPart = row->GetComponent<BetPart>();
        engine::Wiring(*this).Needs(betPart != nullptr, "BetPart on a row of its betPartTemplate");
        row->SetActive(true);
        betPart->Init(*ballDataContainer[i], odd);
        _rowOfBall.try_emplace(betPart->BallIndex(), _betParts.size());
        _betParts.emplace_back(betPart);
    }
    FitLayoutParentToRows();
    panel->SetActive(false);
}

void BetManager::FitLayoutParentToRows() {
    auto* parentRect = betPartParent->GetObject().GetComponent<ui::RectTransform>();
    float rowHeight = 0.0f;
    if (!_betParts.empty()) {
        const auto* firstRect = _betParts.front()->GetObject().GetComponent<ui::RectTransform>();
        if (firstRect) rowHeight = firstRect->Size().y;
    }
    // Exactly as tall as its rows, so that whatever holds it ends at the last row.
    parentRect->SetSizeDelta(glm::vec2(0.0f, rowHeight * static_cast<float>(_betParts.size())));
}

void BetManager::DestroyAllBetParts() {
    for (const engine::Ref<BetPart>& betPart : _betParts)
        if (betPart) GetEngine().Destroy(betPart->GetObject());
    // The map holds positions in the vector, so the two must be emptied together.
    _betParts.clear();
    _rowOfBall.clear();
}

void BetManager::OpenPanel() {
    panel->SetActive(true);
    panelOpenButton->GetObject().SetActive(false);
    // Switching the group off and on makes it lay the rows out anew.
    betPartParent->SetEnabled(false);
    betPartParent->SetEnabled(true);
    panelCloseButton->GetObject().SetActive(true);
}

void BetManager::ClosePanel() {
    panel->SetActive(false);
    panelOpenButton->GetObject().SetActive(true);
    panelCloseButton->GetObject().SetActive(false);
}

bool BetManager::FirstBallReached(int ballIndex) {
    BetPart* row = FindRow(ballIndex);
    // The game's own marks around a first finish's payout, kept line for line in the log.
    Write("1111111111");
    if (!row) return false;
    const float winAmount = row->WinAmount();
    // Also with nothing won: the relay settles the money icon's punch either way.
    Call(UIManager::Instance(GetEngine()),
         [winAmount](UIManager& ui) { ui.EarnMoney(winAmount, 1.0f, 0.5f, 1.0f); });
    Write("2222222222");
    return winAmount > 0.0f;
}

float BetManager::GetWinAmount(int ballIndex) const {
    const BetPart* row = FindRow(ballIndex);
    return row ? row->WinAmount() : 0.0f;
}

BetPart* BetManager::FindRow(int ballIndex) const {
    const auto found = _rowOfBall.find(ballIndex);
    // Null for an unknown ball and for a row that is gone; both callers test for it.
    return found == _rowOfBall.end() ? nullptr : _betParts[found->second].Get();
}
