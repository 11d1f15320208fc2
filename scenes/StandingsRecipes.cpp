/*
 * Builds two separate parts of the level scene: the rows of the standings and the camera rig. Each
 * standings row is a clickable panel whose button and display pieces go into two lists on the
 * board, one entry per row in each. In the rig, the state selector and the camera director share
 * one animator, and a camera is tied to an animation state by its number as text. The output
 * camera takes its picture through the selector, so it is wired last.
 */
#include "scenes/StandingsRecipes.h"

#include <string>

#include "platform/anim/Animator.h"
#include "platform/camera/CameraNoise.h"
#include "platform/camera/OutputCamera.h"
#include "platform/camera/StateDrivenCamera.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/UiPieces.h"
#include "standings/BallLeaderBoard.h"
#include "standings/BallLeaderBoardButton.h"
#include "standings/CameraManager.h"
#include "standings/LeaderBoardPart.h"

namespace {

constexpr glm::vec2 kRowSize{420.0f, 90.0f};

// A checked content vector of three numbers.
glm::vec3 Vector(const std::vector<float>& xyz) {
    // A list of any other length gives zero instead of reading past its end: {0, 6, -9} is taken
    // as it is, {6, -9} becomes (0, 0, 0).
    return xyz.size() == 3 ? glm::vec3(xyz[0], xyz[1], xyz[2]) : glm::vec3(0.0f);
}

}  // namespace

BallLeaderBoard& BuildStandings(engine::Engine& engine, engine::SceneObject& canvas, int rows) {
    const engine::BuildScope building(engine);
    engine::SceneObject& object = UiGroup(engine, canvas, "Standings");
    auto& board = object.AddComponent<BallLeaderBoard>();
    // With zero rows or fewer the board is still built, with both its lists empty.
    for (int i = 0; i < rows; ++i) {
        ui::RectPlacement placement =
            Centred({240.0f, -220.0f - kRowSize.y * static_cast<float>(i)}, kRowSize);
        // Moves the anchor to the parent's top left corner, so the offset above counts from there:
        // row 0 is centred 220 units down, row 1 at 310 and row 2 at 400, each touching the next.
        // The left edge lies at 240 - 210 = 30.
        placement.anchorMin = placement.anchorMax = {0.0f, 1.0f};
        engine::SceneObject& row = UiPanel(engine, object, "Row" + std::to_string(i), placement);
        Paint(row, look::kRow);
        row.AddComponent<ui::Button>();
        // The index given to the button is also the row's place in both of the board's lists.
        board.ballLeaderBoardButtons.emplace_back(&row.AddComponent<BallLeaderBoardButton>(i));

        LeaderBoardPart part;
        // The ball's picture at the row's left, where its marking shows when switched on.
        engine::SceneObject& swatch =
            UiGroup(engine, row, "Swatch", Centred({-158.0f, 0.0f}, {68.0f, 68.0f}));
        part.swatch = swatch.AddComponent<ui::Image>();
        // The picture takes no clicks, so a tap on it goes to the row's panel behind.
        part.swatch->SetRaycastTarget(false);
        part.nameText =
            UiLabel(engine, row, "Name", "", Centred({-20.0f, 0.0f}, {200.0f, 80.0f}), 40.0f);
        part.nameText->SetStyle(ui::FontStyle::Bold);
        part.winText =
            UiLabel(engine, row, "Win", "0", Centred({150.0f, 0.0f}, {110.0f, 80.0f}), 40.0f);
        part.winText->SetColor(look::kGold);
        // A gold bar down the row's left edge while the camera follows its ball.
        ui::RectPlacement edge = Centred({-kRowSize.x / 2.0f + 8.0f, 0.0f}, {16.0f, kRowSize.y});
        engine::SceneObject& mark = UiGroup(engine, row, "FollowMark", edge);
        auto& bar = mark.AddComponent<ui::Image>();
        bar.SetColor(look::kGold);
        bar.SetRaycastTarget(false);
        mark.SetActive(false);
        part.followMark = mark;
        // Stores a copy, so the pieces of the part must be set before this.
        board.leaderBoardParts.push_back(part);
        // Rows start hidden, and nothing in this function shows them again.
        row.SetActive(false);
    }
    return board;
}

// High behind the ball, so the track ahead and the balls around it are in view.
CamerasContent DefaultCameraRig() {
    CamerasContent rig;
    rig.cameras.resize(3);
    // All three cameras get the same offset and angle; their noise and the rig's shake and blend
    // values keep the content type's defaults.
    for (CameraContent& camera : rig.cameras) {
        camera.followOffset = {0.0f, 6.0f, -9.0f};
        camera.fieldOfView = 55.0f;
    }
    return rig;
}

CameraManager& BuildCameraDirector(engine::Engine& engine) {
    return BuildCameraDirector(engine, DefaultCameraRig());
}

CameraManager& BuildCameraDirector(engine::Engine& engine, const CamerasContent& rig) {
    const engine::BuildScope building(engine);
    engine::SceneObject& object = engine.CreateObject("CameraRig");
    auto& animator = object.AddComponent<anim::Animator>();
    // The states are fixed while the number of cameras comes from the rig. With three cameras, "4"
    // and "5" have none bound; a sixth camera would be bound to a name that has no state here.
    for (const char* state : {"1", "2", "3", "4", "5"}) {
        anim::StateSettings settings;
        settings.name = state;
        animator.AddState(settings);
    }

    auto& selector = object.AddComponent<camera::StateDrivenCamera>();
    selector.animator = animator;
    auto& director = object.AddComponent<CameraManager>();
    director.animator = animator;
    for (size_t i = 0; i < rig.cameras.size(); ++i) {
        const CameraContent& authored = rig.cameras[i];
        // Numbers start at 1 to match the state names: camera 0 is bound to state "1".
        const std::string number = std::to_string(i + 1);
        engine::SceneObject& cameraObject = engine.CreateObject("VirtualCamera" + number, &object);
        auto& virtualCamera = cameraObject.AddComponent<camera::VirtualCamera>();
        virtualCamera.followOffset = Vector(authored.followOffset);
        virtualCamera.fieldOfView = authored.fieldOfView;
        auto& noise = cameraObject.AddComponent<camera::CameraNoise>();
        noise.positionAmplitude = Vector(authored.noisePositionAmplitude);
        noise.rotationAmplitude = Vector(authored.noiseRotationAmplitude);
        noise.frequency = authored.noiseFrequency;
        // Each camera shakes on a noise of its own.
        noise.seed = static_cast<uint32_t>(i + 1);
        selector.Bind(number, virtualCamera);
        director.cams.emplace_back(virtualCamera);
    }
    director.stateDrivenCamera = selector;
    director.softFrequencyGain = rig.softFrequencyGain;
    director.softShakeIncreaseSoftness = rig.softShakeIncreaseSoftness;
    director.softShakeDecreaseSoftness = rig.softShakeDecreaseSoftness;
    director.hardFrequencyGain = rig.hardFrequencyGain;
    director.hardShakeIncreaseSoftness = rig.hardShakeIncreaseSoftness;
    director.hardShakeDecreaseSoftness = rig.hardShakeDecreaseSoftness;
    // Must stay under the rig's object: BuildReplay finds this camera by searching the director's
    // object and its children.
    auto& output =
        engine.CreateObject("OutputCamera", &object).AddComponent<camera::OutputCamera>();
    output.selector = selector;
    output.blendSeconds = rig.blendSeconds;
    return director;
}
