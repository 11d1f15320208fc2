#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"

// Asks the live standings to follow one row; sits beside a UI button on the same object.
class BallLeaderBoardButton : public engine::Behaviour {
public:
    explicit BallLeaderBoardButton(int index = 0) : _index(index) {}

    // Binds the button to this row, replacing every listener it had.
    void Init();

    [[nodiscard]] int Index() const { return _index; }

protected:
    void OnCreate() override;

private:
    void FollowRow();

    int _index;
    engine::Ref<ui::Button> _button;
};
