#pragma once

#include <memory>
#include <string>
#include <vector>

#include "betting/BetScene.h"
#include "platform/physics/PhysicsWorld.h"
#include "race/Ball.h"
#include "scenes/RaceRecipes.h"
#include "scenes/StandingsRecipes.h"
#include "standings/BallLeaderBoard.h"
#include "standings/BallLeaderBoardButton.h"
#include "standings/CameraManager.h"

// The live standings of a level on top of its bet board: `rows` rows down the left of the
// screen, each row object its own follow button, and a camera director with its three cameras.
// The balls of the race are stand-ins: a Ball behaviour, switched off, on an object of its own.
struct StandingsScene : BetScene {
    static constexpr float kStandingsRowHeight = 100.0f;

    explicit StandingsScene(int rows, float odd = 1.5f, int32_t money = 100)
        : BetScene(odd, money) {
        // The stand-in balls float where they are put.
        physics::PhysicsWorld::Install(engine).SetGravity(glm::vec3(0.0f));
        const engine::BuildScope building(engine);
        camera = &BuildCameraDirector(engine);

        engine::SceneObject& standings = Rect("Standings", *canvas, ui::RectPlacement::Fill());
        board = &standings.AddComponent<BallLeaderBoard>();
        for (int i = 0; i < rows; ++i) {
            const float y = -100.0f - kStandingsRowHeight * static_cast<float>(i);
            engine::SceneObject& row = Rect("Row" + std::to_string(i), standings,
                                            {.anchorMin = {0.0f, 1.0f},
                                             .anchorMax = {0.0f, 1.0f},
                                             .anchoredPosition = {250.0f, y},
                                             .sizeDelta = {400.0f, kStandingsRowHeight}});
            row.AddComponent<ui::Button>();
            board->ballLeaderBoardButtons.emplace_back(&row.AddComponent<BallLeaderBoardButton>(i));
            LeaderBoardPart part;
            part.nameText =
                &Rect("Name", row, {.sizeDelta = {200.0f, 80.0f}}).AddComponent<ui::Text>("Name");
            part.winText =
                &Rect("Win", row, {.sizeDelta = {100.0f, 80.0f}}).AddComponent<ui::Text>("Win");
            board->leaderBoardParts.push_back(part);
        }
    }

    // As the race manager opens a level: bet rows for these balls, standings reset, and the
    // first frame, in which the board binds its follow buttons.
    void StartLevel(const std::vector<int>& betBalls = {}) {
        bets->Init(Balls(betBalls));
        board->Reset();
        runner.StepFrame();
    }

    // A race list of balls with these indices, each with a spawned stand-in.
    SharedBallDataList Race(const std::vector<int>& indices) {
        auto race = std::make_shared<BallDataList>(Balls(indices));
        for (const std::shared_ptr<BallData>& ball : *race) {
            const engine::BuildScope building(engine);
            engine::SceneObject& object = engine.CreateObject(ball->ballName);
            // Apart, so that they never touch.
            object.GetTransform().SetLocalPosition(glm::vec3(3.0f * ball->ballIndex, 0.0f, 0.0f));
            auto& spawned = object.AddComponent<Ball>();
            spawned.meshRenderer = object.AddComponent<engine::MeshRenderer>(
                engine::MeshRenderer::MeshKind::Sphere, glm::vec3(1.0f));
            spawned._rb = object.AddComponent<physics::RigidBody>(kBallBody);
            spawned.SetEnabled(false);
            ball->ball = &spawned;
        }
        return race;
    }

    // As the race manager does at a race start and at the release 3 seconds later.
    SharedBallDataList StartRace(const std::vector<int>& indices) {
        SharedBallDataList race = Race(indices);
        board->GenerateAllLeaderBoardData(race);
        board->SetFollowIndex(0);
        return race;
    }

    // The names shown in the rows that are shown, from the top.
    std::vector<std::string> ShownNames() const {
        std::vector<std::string> names;
        for (const LeaderBoardPart& part : board->leaderBoardParts)
            if (part.RowObject().ActiveSelf()) names.push_back(part.nameText->GetText());
        return names;
    }

    // The object the live camera looks at.
    engine::SceneObject* Watched() const {
        const auto number = static_cast<size_t>(camera->CurrentCameraNumber());
        return camera->cams.at(number - 1)->LookAt().Get();
    }
    static engine::SceneObject* SceneObjectOf(const BallData& ball) {
        return &ball.ball->GetObject();
    }

    ui::Button& FollowButton(int row) const {
        return *board->ballLeaderBoardButtons.at(static_cast<size_t>(row))
                    ->GetObject()
                    .GetComponent<ui::Button>();
    }

    BallLeaderBoard* board = nullptr;
    CameraManager* camera = nullptr;
};
