#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "platform/render/gl/SceneRenderer.h"
#include "window/PixelChecks.h"
#include "window/WindowFixture.h"

namespace {

// A grey floor and a ball above it, seen from the renderer's own view of the origin (there is
// no output camera), so that the camera and the sun's view of the floor hold still from frame
// to frame while the ball moves.
class SceneShadowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (!runner) return;
        auto grey = std::make_shared<engine::Material>();
        grey->color = {0.7f, 0.7f, 0.7f, 1.0f};
        engine::SceneObject& floor = game->engine.CreateObject("Floor");
        floor.AddComponent<engine::MeshRenderer>(engine::MeshRenderer::MeshKind::Box,
                                                 glm::vec3(12.0f, 0.2f, 12.0f), grey);
        floor.GetTransform().SetWorldPosition({0.0f, -0.1f, 0.0f});
        ball = &game->engine.CreateObject("Ball");
        ball->AddComponent<engine::MeshRenderer>(engine::MeshRenderer::MeshKind::Sphere,
                                                 glm::vec3(1.0f), grey);
    }

    // Where the ball's shadow falls on the floor, in pixels; the ball's centre at `at`.
    glm::vec2 ShadowOnScreen(const glm::vec3& at) {
        const glm::vec3 toLight = runner->Scene().Look().toLight;
        const glm::vec3 onFloor = at - toLight * (at.y / toLight.y);
        return *runner->Scene().LastView()->ToScreen(onFloor);
    }

    float BrightnessWithTheBallAt(const glm::vec3& at, const glm::vec3& lookAt) {
        ball->GetTransform().SetWorldPosition(at);
        Frames(1);
        return Luminance(ColorAt(runner->Capture(), ShadowOnScreen(lookAt)));
    }

    engine::SceneObject* ball = nullptr;
};

TEST_F(SceneShadowTest, AShadowFollowsItsBallWhileTheViewHoldsStill) {
    if (!runner) return;
    const glm::vec3 left(-2.5f, 1.0f, 0.0f), right(2.5f, 1.0f, 0.0f);
    const float shaded = BrightnessWithTheBallAt(left, left);
    const float lit = BrightnessWithTheBallAt(right, left);
    EXPECT_GT(lit, shaded + 0.1f) << "the floor where the ball was is lit again";
    EXPECT_LT(BrightnessWithTheBallAt(right, right), lit - 0.1f) << "and shaded where it is";
    // A frame with nothing moved keeps the shadow where it is.
    Frames(1);
    EXPECT_LT(Luminance(ColorAt(runner->Capture(), ShadowOnScreen(right))), lit - 0.1f);
    EXPECT_GT(Luminance(ColorAt(runner->Capture(), ShadowOnScreen(left))), shaded + 0.1f);
}

// The sun's rays come from behind the camera: a ball high up between the sun and the floor lies
// out of the camera's sight, and its shadow in the middle of the picture.
TEST_F(SceneShadowTest, ABallOutOfSightStillCastsItsShadowIntoTheView) {
    if (!runner) return;
    const glm::vec3 overhead = runner->Scene().Look().toLight * 16.0f;
    const float lit = BrightnessWithTheBallAt({5.0f, 1.0f, 5.0f}, {0.0f, 0.0f, 0.0f});
    const float shaded = BrightnessWithTheBallAt(overhead, overhead);
    const std::optional<glm::vec2> ballOnScreen = runner->Scene().LastView()->ToScreen(overhead);
    const glm::vec2 screen = runner->Scene().LastView()->screenSize;
    ASSERT_TRUE(!ballOnScreen || ballOnScreen->x < 0.0f || ballOnScreen->y < 0.0f ||
                ballOnScreen->x > screen.x || ballOnScreen->y > screen.y)
        << "the ball is out of the picture";
    EXPECT_LT(shaded, lit - 0.1f);
}

}  // namespace
