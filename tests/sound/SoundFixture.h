#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "race/Ball.h"
#include "race/BallData.h"
#include "scenes/RaceRecipes.h"
#include "sound/RaceSounds.h"
#include "sound/SoundBoard.h"

// A sound design of short clips, each named after its cue: every cue on two voices but the
// music, with no pitch spread unless a test gives one.
inline SoundDesign SmallDesign() {
    SoundDesign design;
    for (GameSound sound : kGameSounds) {
        auto clip = std::make_shared<audio::AudioClip>();
        clip->name = std::string(GameSoundName(sound));
        clip->samples.assign(sound == GameSound::Music ? 44100 : 4410, 0.1f);
        design.cues.push_back({sound, clip, 0.5f, 0.0f, sound == GameSound::Music ? 1 : 2});
    }
    design.impacts = {.softestImpulse = 10.0f,
                      .hardestImpulse = 400.0f,
                      .ballPitchSpread = 0.4f,
                      .perBallGap = 0.1f};
    design.rolling = {
        .quietestSpeed = 0.5f, .fullSpeed = 10.5f, .lowPitch = 0.5f, .highPitch = 1.5f};
    return design;
}

// An engine with physics under gravity, recorded sound and the race's sounds on a sound board
// of `design`, built as the level recipe builds them.
struct SoundFixture : ::testing::Test {
    explicit SoundFixture(SoundDesign smallDesign = SmallDesign())
        : design(std::move(smallDesign)) {
        world.SetGravity(glm::vec3(0.0f, -9.81f, 0.0f));
        engine::SceneObject& sounds = t.engine.CreateObject("GameSounds");
        board = &sounds.AddComponent<SoundBoard>(design);
        race = &sounds.AddComponent<RaceSounds>(engine::Ref<SoundBoard>(*board));
    }

    // A wide floor whose top is at y = 0.
    void Floor() {
        engine::SceneObject& floor = t.engine.CreateObject("Floor");
        floor.GetTransform().SetLocalPosition(glm::vec3(0.0f, -0.5f, 0.0f));
        floor.AddComponent<physics::BoxCollider>(glm::vec3(200.0f, 0.5f, 200.0f));
    }

    // A racing ball of the game's own template, drawn, with its record in `balls`.
    Ball& RacingBall(int index, const glm::vec3& position) {
        engine::SceneObject& object = *t.engine.Instantiate(BallTemplate(), position);
        Ball& ball = *object.GetComponent<Ball>();
        auto record = std::make_shared<BallData>();
        record->ballIndex = index;
        record->ballMaterial = std::make_shared<const engine::Material>();
        ball.Init(*record);
        record->ball = ball;
        balls.push_back(record);
        return ball;
    }

    // What was started since the last call, by clip name.
    std::vector<audio::RecordingAudioBackend::Event> NewPlays() {
        std::vector<audio::RecordingAudioBackend::Event> plays = audio.Plays();
        plays.erase(plays.begin(), plays.begin() + static_cast<std::ptrdiff_t>(seen_));
        seen_ += plays.size();
        return plays;
    }

    TestEngine t;
    audio::RecordingAudioBackend& audio = audio::InstallRecordingAudio(t.engine);
    physics::PhysicsWorld& world = physics::PhysicsWorld::Install(t.engine);
    SoundDesign design;
    SoundBoard* board = nullptr;
    RaceSounds* race = nullptr;
    BallDataList balls;

private:
    size_t seen_ = 0;
};
