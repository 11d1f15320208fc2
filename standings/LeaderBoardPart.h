#pragma once

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "standings/LeaderBoardDataBall.h"

// One display row of the live standings. The row's scene object is the name label's parent,
// which the board shows and hides as a whole.
struct LeaderBoardPart {
    // A ball finished while shown here. The flag belongs to the row position, not to the ball:
    // refilling the row with another ball keeps it.
    bool isFixed = false;
    engine::Ref<ui::Text> nameText;
    // What the player's bet on this row's ball would win.
    engine::Ref<ui::Text> winText;
    int ballIndex = 0;
    // Shown while the camera follows the ball of this row; a row may have none.
    engine::Ref<engine::SceneObject> followMark;
    // The ball's picture, with its marking when markings are shown; a row may have none.
    engine::Ref<ui::Image> swatch;

    void SetLeaderBoardData(const LeaderBoardDataBall& leaderBoardDataBall);
    void ResetWinText();

    [[nodiscard]] engine::SceneObject& RowObject() const;
};
