/*
 * Listens for scene taps while enabled and turns each one into an order to the live standings. A
 * screen point becomes a ray, the ray's first hit becomes a ball index or -1, and that index
 * decides between following the ball and ending the pick.
 */
#include "standings/BallPicker.h"

#include "platform/camera/OutputCamera.h"
#include "platform/camera/ScreenRay.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/Screen.h"
#include "race/Ball.h"
#include "race/BallTag.h"
#include "standings/BallLeaderBoard.h"

void BallPicker::OnEnable() {
    taps_ = &ui::SceneTaps::Install(GetEngine());
    taps_->AddListener(*this);
}

void BallPicker::OnDisable() {
    if (taps_) taps_->RemoveListener(*this);
    taps_ = nullptr;
}

int BallPicker::BallAt(glm::vec2 screenPosition) const {
    engine::Engine& engine = GetEngine();
    const auto* world = engine.FindService<physics::PhysicsWorld>();
    // The camera the player sees the scene through.
    const auto* view = engine.FindFirstObjectOfType<camera::OutputCamera>();
    if (!world || !view) return -1;
    const camera::Ray ray =
        camera::ScreenRay(view->CurrentPose(), ui::Screen::Of(engine).Size(), screenPosition);
    // Only the nearest hit counts, so a ball behind a piece of track is not picked, and the tap
    // ends the current pick instead.
    const auto hit = world->CastRay(ray.origin, ray.origin + ray.direction * kReach);
    if (!hit) return -1;
    engine::SceneObject& object = hit->collider->GetObject();
    if (!object.CompareTag(kBallTag)) return -1;
    const Ball* ball = object.GetComponent<Ball>();
    // A ball still hidden on the bench is not there to see.
    if (!ball || !ball->meshRenderer || !ball->meshRenderer->IsDrawn()) return -1;
    return ball->Index();
}

void BallPicker::SceneTapped(glm::vec2 screenPosition) {
    const int ballIndex = BallAt(screenPosition);
    const engine::Ref<BallLeaderBoard> board = BallLeaderBoard::Instance(GetEngine());
    // Index 0 counts as a ball; -1 stands for every kind of miss, a hidden ball included.
    if (ballIndex >= 0) {
        Call(board, &BallLeaderBoard::FollowBall, ballIndex);
    } else {
        Call(board, &BallLeaderBoard::StopFollowingBall);
    }
}
