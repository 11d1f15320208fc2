/*
 * Turns a click on a standings row into a follow request to the board; OnCreate must find the
 * button before Init binds it.
 */
#include "standings/BallLeaderBoardButton.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Wiring.h"
#include "standings/BallLeaderBoard.h"

void BallLeaderBoardButton::OnCreate() {
    _button = GetObject().GetComponent<ui::Button>();
    engine::Wiring(*this).Needs(_button, "ui::Button on its object");
}

void BallLeaderBoardButton::Init() {
    _button->RemoveAllListeners();
    // The Ref makes a click after this component is destroyed do nothing.
    _button->AddListener([self = engine::Ref<BallLeaderBoardButton>(this)] {
        if (self) self->FollowRow();
    });
}

void BallLeaderBoardButton::FollowRow() {
    Call(BallLeaderBoard::Instance(GetEngine()), &BallLeaderBoard::SetFollowIndex, _index);
}
