/*
 * Drives a small camera rig frame by frame and checks the pose that comes out of it. The
 * animator's state picks a virtual camera through the selector, and the output camera follows that
 * choice, blending when it changes, unless a held pose overrides it. The tests change one input,
 * step a known number of frames and compare positions with values worked out by hand, so they
 * depend on the runner's fixed frame length: a blend takes 36 frames. The last test samples the
 * noise function directly, without a rig.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "platform/anim/Animator.h"
#include "platform/camera/CameraNoise.h"
#include "platform/camera/OutputCamera.h"
#include "platform/camera/StateDrivenCamera.h"
#include "platform/camera/ValueNoise.h"
#include "platform/camera/VirtualCamera.h"
#include "support/TestEngine.h"

namespace {

// Cameras look down their local negative Z axis, so an unrotated pose gives (0, 0, -1).
glm::vec3 Forward(const camera::Pose& pose) { return pose.rotation * glm::vec3(0.0f, 0.0f, -1.0f); }

// Three fixed cameras on states "1" to "3" of one controller, and the output camera they feed.
class CameraRigTest : public ::testing::Test {
protected:
    CameraRigTest() {
        auto& rig = t.engine.CreateObject("rig");
        animator = &rig.AddComponent<anim::Animator>();
        // No test plays "1" before its first step, yet camera 1 is live then: the state added
        // first is the one the animator starts in.
        for (const char* state : {"1", "2", "3"}) animator->AddState({.name = state});
        selector = &rig.AddComponent<camera::StateDrivenCamera>();
        selector->animator = animator;
        // Cameras 2 and 3 lie 10 units from camera 1 on different axes, so each coordinate of a
        // blended position tells how much one of them contributes.
        const glm::vec3 places[] = {{0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}, {0.0f, 10.0f, 0.0f}};
        for (int i = 0; i < 3; ++i) {
            auto& object = t.engine.CreateObject("cam" + std::to_string(i + 1));
            object.GetTransform().SetLocalPosition(places[i]);
            cams[i] = &object.AddComponent<camera::VirtualCamera>();
            // The bound names must match the animator states added above; a state without a
            // binding selects no camera.
            selector->Bind(std::to_string(i + 1), *cams[i]);
        }
        output = &t.engine.CreateObject("output").AddComponent<camera::OutputCamera>();
        output->selector = selector;
    }

    engine::SceneObject& Target(const char* name, const glm::vec3& at) {
        auto& target = t.engine.CreateObject(name);
        target.GetTransform().SetLocalPosition(at);
        return target;
    }

    TestEngine t;
    anim::Animator* animator = nullptr;
    camera::StateDrivenCamera* selector = nullptr;
    camera::VirtualCamera* cams[3] = {};
    camera::OutputCamera* output = nullptr;
};

TEST_F(CameraRigTest, VirtualCameraStandsOffItsFollowTargetAndLooksAtItsLookAtTarget) {
    auto& ball = Target("ball", {5.0f, 1.0f, 20.0f});
    cams[0]->SetFollow(ball);
    cams[0]->SetLookAt(ball);
    t.runner.StepFrame();
    const camera::Pose& pose = output->CurrentPose();
    // The default follow offset is (0, 3, -6): the ball at (5, 1, 20) puts the camera at (5, 4,
    // 14), and moving it to z = 30 below gives z = 24.
    EXPECT_EQ(pose.position, glm::vec3(5.0f, 4.0f, 14.0f));
    const glm::vec3 toBall = glm::normalize(ball.GetTransform().WorldPosition() - pose.position);
    // Both vectors have length one, so a dot product of 1 means that the view direction points
    // straight at the ball.
    EXPECT_NEAR(glm::dot(Forward(pose), toBall), 1.0f, 1e-5f);
    EXPECT_EQ(output->GetTransform().WorldPosition(), pose.position);

    ball.GetTransform().SetLocalPosition({5.0f, 1.0f, 30.0f});
    t.runner.StepFrame();
    EXPECT_EQ(output->CurrentPose().position, glm::vec3(5.0f, 4.0f, 24.0f));
}

TEST_F(CameraRigTest, KeepsItsLastPoseWhenItsTargetIsGone) {
    auto& ball = Target("ball", {0.0f, 0.0f, 20.0f});
    auto& bench = Target("bench", {3.0f, 0.0f, 0.0f});
    cams[0]->SetFollow(ball);
    // Separate targets let position and rotation be checked apart: the ball drives the first, the
    // bench the second.
    cams[0]->SetLookAt(bench);
    t.runner.StepFrame();
    // A copy rather than a reference, because the output camera goes on updating its pose during
    // the frames that follow.
    const camera::Pose before = output->CurrentPose();
    t.engine.Destroy(ball);
    t.engine.Destroy(bench);
    t.runner.StepFrames(3);
    EXPECT_EQ(output->CurrentPose().position, before.position);
    EXPECT_EQ(output->CurrentPose().rotation, before.rotation);
}

TEST_F(CameraRigTest, FirstLiveCameraCutsInAndEachSwitchBlendsOverSixTenthsOfASecond) {
    t.runner.StepFrame();
    EXPECT_EQ(output->LiveCamera(), cams[0]);
    EXPECT_FALSE(output->IsBlending());
    EXPECT_EQ(output->CurrentPose().position, glm::vec3(0.0f));

    animator->Play("2");
    t.runner.StepFrames(18);  // half way: the in-out curve is at one half too
    EXPECT_TRUE(output->IsBlending());
    EXPECT_NEAR(output->CurrentPose().position.x, 5.0f, 1e-4f);
    // Frame 35 of 36 is still short of the target; the single step after it completes the blend
    // and must land on camera 2 exactly.
    t.runner.StepFrames(17);
    EXPECT_TRUE(output->IsBlending());
    EXPECT_LT(output->CurrentPose().position.x, 10.0f);
    t.runner.StepFrame();
    EXPECT_FALSE(output->IsBlending());
    EXPECT_EQ(output->CurrentPose().position, glm::vec3(10.0f, 0.0f, 0.0f));
}

// A recorded camera played back: held poses are shown whatever the rig does, and letting go
// blends from the last one to whichever camera went live meanwhile.
TEST_F(CameraRigTest, AHeldPoseIsShownUntilLetGoAndTheCameraBlendsBackFromIt) {
    t.runner.StepFrame();
    camera::Pose held;
    held.position = {0.0f, 0.0f, 20.0f};
    output->Hold(held);
    EXPECT_EQ(output->GetTransform().WorldPosition(), held.position);
    animator->Play("2");
    // Longer than a whole blend, so a switch that leaked through the hold would have moved the
    // pose by now.
    t.runner.StepFrames(40);
    EXPECT_EQ(output->CurrentPose().position, held.position);
    held.position = {0.0f, 0.0f, 30.0f};
    output->Hold(held);
    t.runner.StepFrame();
    EXPECT_EQ(output->CurrentPose().position, held.position);

    output->LetGo();
    EXPECT_FALSE(output->IsHeld());
    t.runner.StepFrames(18);
    EXPECT_EQ(output->LiveCamera(), cams[1]);
    // Half way from the last held pose (0, 0, 30) to camera 2 at (10, 0, 0) is (5, 0, 15).
    // Starting from the first held pose would give z = 10.
    EXPECT_NEAR(output->CurrentPose().position.x, 5.0f, 1e-4f);
    EXPECT_NEAR(output->CurrentPose().position.z, 15.0f, 1e-4f);
    t.runner.StepFrames(18);
    EXPECT_FALSE(output->IsBlending());
    EXPECT_EQ(output->CurrentPose().position, glm::vec3(10.0f, 0.0f, 0.0f));
}

TEST_F(CameraRigTest, BlendStartsFromThePreviousCameraStillFollowingItsOwnTarget) {
    auto& oldBall = Target("old", {0.0f, 0.0f, 0.0f});
    cams[0]->SetFollow(oldBall);
    // Without an offset the camera sits on its target, which keeps the expected blend positions
    // simple.
    cams[0]->followOffset = glm::vec3(0.0f);
    t.runner.StepFrame();
    animator->Play("2");
    t.runner.StepFrames(17);
    // Moved one frame before the midpoint. At one half, the outgoing camera's new z of 8
    // contributes 4; a start pose frozen at the switch would leave z at 0.
    oldBall.GetTransform().SetLocalPosition({0.0f, 0.0f, 8.0f});
    t.runner.StepFrame();
    EXPECT_NEAR(output->CurrentPose().position.x, 5.0f, 1e-4f);
    EXPECT_NEAR(output->CurrentPose().position.z, 4.0f, 1e-4f);
}

TEST_F(CameraRigTest, SwitchDuringABlendBlendsOnFromThePoseShown) {
    t.runner.StepFrame();
    animator->Play("2");
    t.runner.StepFrames(18);
    const glm::vec3 shown = output->CurrentPose().position;
    animator->Play("3");
    t.runner.StepFrames(18);
    // The second blend starts at the shown (5, 0, 0), not at camera 2, so half way to camera 3 at
    // (0, 10, 0) is (2.5, 5, 0). It also runs its full 36 frames, whatever was left of the first.
    EXPECT_NEAR(output->CurrentPose().position.x, shown.x / 2.0f, 1e-4f);
    EXPECT_NEAR(output->CurrentPose().position.y, 5.0f, 1e-4f);
    t.runner.StepFrames(18);
    EXPECT_EQ(output->CurrentPose().position, glm::vec3(0.0f, 10.0f, 0.0f));
}

TEST_F(CameraRigTest, UnboundStateAndDestroyedLiveCameraLeaveThePoseAlone) {
    t.runner.StepFrame();
    animator->AddState({.name = "Idle"});
    animator->Play("Idle");
    // Forty frames outlast a blend, so any move away from camera 1 would have ended by the check;
    // the same wait lets the blend to camera 2 finish before that camera is destroyed.
    t.runner.StepFrames(40);
    EXPECT_EQ(output->LiveCamera(), cams[0]);
    animator->Play("2");
    t.runner.StepFrames(40);
    t.engine.Destroy(cams[1]->GetObject());
    t.runner.StepFrames(3);
    EXPECT_EQ(output->CurrentPose().position, glm::vec3(10.0f, 0.0f, 0.0f));
}

TEST_F(CameraRigTest, NoiseShakesWithinItsAmplitudeAndHoldsStillAtGainZero) {
    auto& noise = cams[0]->GetObject().AddComponent<camera::CameraNoise>();
    noise.positionAmplitude = glm::vec3(0.5f);
    t.runner.StepFrames(10);
    // The gain has not been set yet and starts at zero, so the amplitude alone must leave the pose
    // exactly at rest.
    EXPECT_EQ(output->CurrentPose().position, glm::vec3(0.0f));
    EXPECT_EQ(output->CurrentPose().rotation, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));

    noise.amplitudeGain = 2.0f;
    // Stepped once before previous is read, so that the jump from rest when the gain comes on does
    // not count as a step between frames.
    t.runner.StepFrame();
    float largest = 0.0f;
    float largestStep = 0.0f;
    glm::vec3 previous = output->CurrentPose().position;
    for (int frame = 0; frame < 300; ++frame) {
        t.runner.StepFrame();
        const glm::vec3 position = output->CurrentPose().position;
        largest = std::max(largest, glm::length(position));
        largestStep = std::max(largestStep, glm::length(position - previous));
        previous = position;
    }
    EXPECT_GT(largest, 0.1f);
    // Each axis reaches at most 1, so the furthest corner lies at the square root of 3, about
    // 1.73.
    EXPECT_LE(largest, std::sqrt(3.0f) * 1.0f + 1e-5f);  // amplitude 0.5 times gain 2 per axis
    EXPECT_LT(largestStep, 0.25f);                       // smooth: no jumps between frames
    EXPECT_NE(output->CurrentPose().rotation, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

TEST(ValueNoise, IsSmoothBoundedRepeatableAndSeamlessAcrossItsPeriod) {
    // The bounds start the wrong way round so that the first sample replaces both.
    float low = 1.0f;
    float high = -1.0f;
    for (int i = 0; i < 20000; ++i) {
        const float x = static_cast<float>(i) * 0.01f - 50.0f;
        const float v = camera::ValueNoise(x, 7);
        low = std::min(low, v);
        high = std::max(high, v);
        // Over a step of 0.001 the value may change by less than 0.01, which limits the slope to
        // about 10 and rules out jumps at cell borders.
        EXPECT_LT(std::abs(camera::ValueNoise(x + 0.001f, 7) - v), 0.01f) << x;
    }
    EXPECT_GE(low, -1.0f);
    EXPECT_LE(high, 1.0f);
    // Staying in range is not enough, as a constant would pass; the samples must also swing past
    // one half both ways.
    EXPECT_LT(low, -0.5f);
    EXPECT_GT(high, 0.5f);
    EXPECT_EQ(camera::ValueNoise(12.3f, 7), camera::ValueNoise(12.3f, 7));
    EXPECT_NE(camera::ValueNoise(12.3f, 7), camera::ValueNoise(12.3f, 8));
    // The two inputs lie one period apart, just before the wrap and just below zero, so the values
    // must agree.
    EXPECT_NEAR(camera::ValueNoise(camera::kValueNoisePeriod - 0.0005f, 7),
                camera::ValueNoise(-0.0005f, 7), 1e-3f);
}

}  // namespace
