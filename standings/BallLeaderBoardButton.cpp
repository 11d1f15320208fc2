/*
 * Turns a click on the UI button beside it into a follow request for a fixed row, looking the
 * standings up at click time rather than when the listener is bound.
 */
#include "standings/BallLeaderBoardButton.h"

#include "platform/core/SceneObject.h"
#include "standings/BallLeaderBoard.h"

void BallLeaderBoardButton::Init() {
    _button = GetObject().GetComponent<ui::Button>();
    if (!_button) {
        Write("[standings] follow button " + GetObject().Name() + " has no button to bind");
        return;
    }
    _button->RemoveAllListeners();
    // Captured as a Ref, not a bare pointer, so a click that outlives this component does nothing.
    _button->AddListener([self = engine::Ref<BallLeaderBoardButton>(this)] {
        if (self) self->FollowRow();
    });
}

void BallLeaderBoardButton::FollowRow() {
    Call(BallLeaderBoard::Instance(GetEngine()), &BallLeaderBoard::SetFollowIndex, _index);
}
