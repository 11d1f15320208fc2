#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

class CheckPoint;
class Finish;

// One segment of the course. Only the last segment of a race shows its end piece and its
// finish line; every checkpoint entry on it becomes a progress score for the standings.
class Track : public engine::Behaviour {
public:
    // Set by the scene.
    engine::Ref<engine::SceneObject> trackEnd;
    engine::Ref<Finish> finish;
    int trackIndex = 0;
    // In course order.
    std::vector<engine::Ref<CheckPoint>> checkPoints;

    [[nodiscard]] int TrackIndex() const { return trackIndex; }

    void Init(bool lastTrack);
    // Progress score: track index x 100 + the checkpoint's place on the track - time / 100, so a
    // ball further along the course, or earlier at the same checkpoint, scores higher.
    void CheckpointReached(const CheckPoint& checkPoint, int ballIndex, float time);

protected:
    void OnCreate() override;
};
