#pragma once

#include <glm/vec2.hpp>

#include "platform/core/Behaviour.h"
#include "platform/ui/SceneTaps.h"

// A tap on a ball in the 3D view makes the camera follow that ball, through the live standings
// (BallLeaderBoard::FollowBall); a tap on empty space (the track, the sky) ends the pick. What
// the tap hits is what a ray from the camera through that point of the screen meets first in
// the physics world. A tap that lands on a control of the UI is the control's and never comes
// here (see ui::SceneTaps).
class BallPicker : public engine::Behaviour, public ui::SceneTaps::Listener {
public:
    // How far into the scene a tap reaches, in world units.
    static constexpr float kReach = 400.0f;

    void SceneTapped(glm::vec2 screenPosition) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // The index of the drawn ball that a tap there hits, or -1.
    [[nodiscard]] int BallAt(glm::vec2 screenPosition) const;

    ui::SceneTaps* taps_ = nullptr;
};
