#include "scenes/StandingsRecipes.h"

#include <string>

#include "platform/anim/Animator.h"
#include "platform/camera/CameraNoise.h"
#include "platform/camera/OutputCamera.h"
#include "platform/camera/StateDrivenCamera.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "scenes/UiPieces.h"
#include "standings/BallLeaderBoard.h"
#include "standings/BallLeaderBoardButton.h"
#include "standings/CameraManager.h"
#include "standings/LeaderBoardPart.h"

namespace {

constexpr glm::vec2 kRowSize{420.0f, 90.0f};

}  // namespace

BallLeaderBoard& BuildStandings(engine::Engine& engine, engine::SceneObject& canvas, int rows) {
    engine::SceneObject& object = UiGroup(engine, canvas, "Standings");
    auto& board = object.AddComponent<BallLeaderBoard>();
    for (int i = 0; i < rows; ++i) {
        ui::RectPlacement placement =
            Centred({240.0f, -220.0f - kRowSize.y * static_cast<float>(i)}, kRowSize);
        placement.anchorMin = placement.anchorMax = {0.0f, 1.0f};
        engine::SceneObject& row = UiPanel(engine, object, "Row" + std::to_string(i), placement);
        Paint(row, look::kRow);
        row.AddComponent<ui::Button>();
        board.ballLeaderBoardButtons.emplace_back(&row.AddComponent<BallLeaderBoardButton>(i));

        LeaderBoardPart part;
        part.nameText =
            UiLabel(engine, row, "Name", "", Centred({-60.0f, 0.0f}, {280.0f, 80.0f}), 40.0f);
        part.nameText->SetStyle(ui::FontStyle::Bold);
        part.winText =
            UiLabel(engine, row, "Win", "0", Centred({150.0f, 0.0f}, {110.0f, 80.0f}), 40.0f);
        part.winText->SetColor(look::kGold);
        board.leaderBoardParts.push_back(part);
        row.SetActive(false);
    }
    return board;
}

CameraManager& BuildCameraDirector(engine::Engine& engine) {
    engine::SceneObject& rig = engine.CreateObject("CameraRig");
    auto& animator = rig.AddComponent<anim::Animator>();
    for (const char* state : {"1", "2", "3", "4", "5"}) {
        anim::StateSettings settings;
        settings.name = state;
        animator.AddState(settings);
    }

    auto& selector = rig.AddComponent<camera::StateDrivenCamera>();
    selector.animator = animator;
    auto& director = rig.AddComponent<CameraManager>();
    director.animator = animator;
    for (int number = 1; number <= 3; ++number) {
        engine::SceneObject& cameraObject =
            engine.CreateObject("VirtualCamera" + std::to_string(number), &rig);
        auto& virtualCamera = cameraObject.AddComponent<camera::VirtualCamera>();
        // High behind the ball, so the track ahead and the balls around it are in view.
        virtualCamera.followOffset = {0.0f, 6.0f, -9.0f};
        virtualCamera.fieldOfView = 55.0f;
        cameraObject.AddComponent<camera::CameraNoise>();
        selector.Bind(std::to_string(number), virtualCamera);
        director.cams.emplace_back(virtualCamera);
    }
    director.stateDrivenCamera = selector;
    engine.CreateObject("OutputCamera", &rig).AddComponent<camera::OutputCamera>().selector =
        selector;
    return director;
}
