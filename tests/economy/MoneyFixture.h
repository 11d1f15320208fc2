#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "economy/IncrementalData.h"
#include "economy/IncrementalHolder.h"
#include "platform/haptics/RecordingHapticsBackend.h"
#include "platform/storage/PreferenceFrameCommit.h"
#include "platform/storage/Saves.h"
#include "platform/tween/TweenSystem.h"
#include "race/BallBench.h"
#include "race/BallDataHolder.h"
#include "race/TrackDataHolder.h"
#include "race/TrackManager.h"
#include "support/SaveFolder.h"
#include "support/TestEngine.h"

// One launch of the game on a save folder: a headless engine with tweens and recorded haptics,
// and the preference store and data folder, logging into the engine's log.
struct GameSession : TestEngine, storage::Saves {
    explicit GameSession(const SaveFolder& saves)
        : storage::Saves(std::move(*storage::DataFolder::Open(saves.Root(), engine.GetLog())),
                         engine.GetLog()),
          haptics(haptics::InstallRecordingHaptics(engine)) {
        tween::Install(engine);
    }

    haptics::RecordingHapticsBackend& haptics;
    // As in the game, what a frame changes in the preference store is written at its end.
    storage::PreferenceFrameCommit frameCommit{engine, preferences};
};

inline IncrementalData Upgrade(std::string name, float cost, float costGrowth, float revenue,
                               float revenueGrowth, bool limited) {
    IncrementalData record;
    record.incrementalName = std::move(name);
    record.currentLevel = 1;
    record.initialCost = cost;
    record.constIncreaseAmount = costGrowth;
    record.currentCost = static_cast<int32_t>(cost);
    record.initialRevenue = revenue;
    record.initialProductivity = revenueGrowth;
    record.currentValue = revenue;
    record._isLimited = limited;
    return record;
}

// The authored economy of these tests: four tracks (indexes 0 to 3), a roster of three balls,
// 100 coins, and the next-track, one-more-ball and earnings-per-ball upgrades.
struct MoneyAssets {
    explicit MoneyAssets(const storage::Storage& storage)
        : tracks(storage), balls(storage), holder(storage, tracks) {
        for (int i = 0; i < 4; ++i) tracks.trackDataCollection.push_back({i, 100 * i, false});
        for (int i = 0; i < 3; ++i) {
            BallData ball;
            ball.ballIndex = i;
            ball.ballName = "Ball" + std::to_string(i);
            balls.ballDataCollection.push_back(ball);
        }
        holder.money = 100;
        holder.incrementalDatas = {Upgrade("Track", 40.0f, 50.0f, 0.0f, 0.0f, true),
                                   Upgrade("Ball", 60.0f, 50.0f, 100.0f, 10.0f, true),
                                   Upgrade("Income", 50.0f, 20.0f, 2.9f, 10.0f, false)};
    }

    TrackDataHolder tracks;
    BallDataHolder balls;
    IncrementalHolder holder;
};

// A race manager for the upgrades to unlock through, on an inactive object: it answers the
// unlock questions without ever starting a race, so its bench is a stand-in without balls and
// its course has no track.
inline TrackManager& BuildIdleTrackManager(engine::Engine& engine, MoneyAssets& assets) {
    const engine::Ref<engine::SceneObject> object = engine.Instantiate(
        [&](engine::Engine& e) -> engine::SceneObject& {
            engine::SceneObject& root = e.CreateObject("TrackManager");
            auto& bench = e.CreateObject("Bench", &root).AddComponent<BallBench>();
            bench.ballTemplate = [](engine::Engine& b) -> engine::SceneObject& {
                return b.CreateObject("No Ball");
            };
            bench.spawnPoints.emplace_back(e.CreateObject("Spawn Point", &bench.GetObject()));
            bench.blocker = e.CreateObject("Blocker", &bench.GetObject());
            root.AddComponent<TrackManager>(assets.tracks, assets.balls).ballBench = bench;
            root.SetActive(false);
            return root;
        },
        glm::vec3(0.0f));
    return *object->GetComponent<TrackManager>();
}

// A session with the money assets and an idle race manager.
struct MoneySession : GameSession {
    explicit MoneySession(const SaveFolder& saves) : GameSession(saves), assets(storage) {
        BuildIdleTrackManager(engine, assets);
    }

    [[nodiscard]] IncrementalHolder& Holder() { return assets.holder; }
    [[nodiscard]] std::vector<IncrementalData>& Records() { return assets.holder.incrementalDatas; }

    MoneyAssets assets;
};
