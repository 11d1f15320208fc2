#pragma once

#include <tuple>
#include <vector>

#include "platform/storage/Fields.h"

// One virtual camera of the rig and the shake profile of its noise.
struct CameraContent {
    // Where the camera stands from its target, in world units: [x, y, z].
    std::vector<float> followOffset{0.0f, 6.0f, -9.0f};
    float fieldOfView = 55.0f;
    std::vector<float> noisePositionAmplitude{0.1f, 0.1f, 0.1f};
    std::vector<float> noiseRotationAmplitude{0.5f, 0.5f, 0.5f};
    float noiseFrequency = 1.0f;

    static auto Fields() {
        using R = CameraContent;
        return std::tuple{storage::Field{"followOffset", &R::followOffset},
                          storage::Field{"fieldOfView", &R::fieldOfView},
                          storage::Field{"noisePositionAmplitude", &R::noisePositionAmplitude},
                          storage::Field{"noiseRotationAmplitude", &R::noiseRotationAmplitude},
                          storage::Field{"noiseFrequency", &R::noiseFrequency}};
    }
};

// "cameras.json": the cameras the director cycles through, the blend between them and the
// two shakes.
struct CamerasContent {
    std::vector<CameraContent> cameras;
    float blendSeconds = 0.6f;
    float softFrequencyGain = 1.0f;
    float softShakeIncreaseSoftness = 0.3f;
    float softShakeDecreaseSoftness = 0.5f;
    float hardFrequencyGain = 3.0f;
    float hardShakeIncreaseSoftness = 0.1f;
    float hardShakeDecreaseSoftness = 0.3f;

    static auto Fields() {
        using R = CamerasContent;
        return std::tuple{
            storage::Field{"cameras", &R::cameras},
            storage::Field{"blendSeconds", &R::blendSeconds},
            storage::Field{"softFrequencyGain", &R::softFrequencyGain},
            storage::Field{"softShakeIncreaseSoftness", &R::softShakeIncreaseSoftness},
            storage::Field{"softShakeDecreaseSoftness", &R::softShakeDecreaseSoftness},
            storage::Field{"hardFrequencyGain", &R::hardFrequencyGain},
            storage::Field{"hardShakeIncreaseSoftness", &R::hardShakeIncreaseSoftness},
            storage::Field{"hardShakeDecreaseSoftness", &R::hardShakeDecreaseSoftness}};
    }
};

// Three cameras behind, beside and above the target, for scenes built without content.
[[nodiscard]] CamerasContent DefaultCameraRig();
