#include "race/BallBench.h"

#include <string>

#include "flow/UIManager.h"
#include "platform/core/Wiring.h"
#include "race/Ball.h"
#include "race/BallDataHolder.h"
#include "race/FreeSpawnPoints.h"
#include "race/TrackManager.h"

void BallBench::OnCreate() {
    engine::Wiring(*this)
        .Needs(static_cast<bool>(ballTemplate), "ballTemplate")
        .NeedsEach(spawnPoints, "spawnPoints")
        .Needs(blocker, "blocker");
}

void BallBench::ReadyBalls() {
    // The previous race's balls lost in lava were left in the scene, deactivated; nothing
    // refers to them any more, so they go now rather than pile up over a long session.
    for (const engine::Ref<Ball>& ball : _activeBalls)
        if (ball && !ball->GetObject().ActiveSelf()) GetEngine().Destroy(ball->GetObject());
    _activeBalls.clear();
    EnableBlocker();

    SharedBallDataList records = Call(TrackManager::Instance, [](TrackManager& race) {
        return race.BallDataHolder().GetBallSomeBallData();
    });
    if (!records) return;
    std::vector<glm::vec3> positions;
    positions.reserve(spawnPoints.size());
    for (const engine::Ref<engine::SceneObject>& point : spawnPoints)
        positions.push_back(point->GetTransform().WorldPosition());
    FreeSpawnPoints freePoints(std::move(positions));

    for (size_t i = 0; i < records->size(); ++i) {
        if (freePoints.Empty()) {
            // The scene check refuses such a bench; should one slip through, the race runs
            // with the balls that found a place, and only they count in its end test.
            Write("[race] " + GetObject().Name() + ": no spawn point left for ball " +
                  std::to_string((*records)[i]->ballIndex));
            records->resize(i);
            break;
        }
        const int drawn = Rand().Range(0, static_cast<int>(freePoints.Count()));
        SpawnBall(freePoints.Take(static_cast<size_t>(drawn)), (*records)[i]);
    }
    Call(TrackManager::Instance, &TrackManager::ReceiveBallDataContainer, records);
}

void BallBench::SpawnBall(const glm::vec3& position, const std::shared_ptr<BallData>& ballData) {
    // Each spawned ball earns its track money before it exists, whatever becomes of it.
    Call(UIManager::Instance(GetEngine()), [](UIManager& ui) { ui.EarnMoney(); });
    engine::Ref<engine::SceneObject> clone = GetEngine().Instantiate(ballTemplate, position);
    Ball* ball = clone->GetComponent<Ball>();
    ball->Init(*ballData);
    ball->JoinRace(Call(TrackManager::Instance, &TrackManager::RaceNumber));
    ball->DisableMeshRenderer();
    _activeBalls.emplace_back(ball);
    ballData->ball = ball;
}

void BallBench::ShowBalls() {
    for (const engine::Ref<Ball>& ball : _activeBalls)
        if (ball) ball->EnableMeshRenderer();
}

void BallBench::ReleaseBalls() { blocker->SetActive(false); }

void BallBench::EnableBlocker() { blocker->SetActive(true); }

void BallBench::ReadyBench() { GetObject().SetActive(true); }
