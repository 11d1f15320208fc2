#include "replay/RaceRecording.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <glm/geometric.hpp>
#include <utility>

#include "replay/Bytes.h"
#include "replay/CameraBytes.h"

namespace {

// A sample: its step, the camera (position, rotation, field of view), the rows (marks, then
// a ball per row), the balls' spread (lowest corner and extent), then each ball.
constexpr size_t kSampleHead = 4 + replay::kCameraBytes + 4 + 24;
constexpr size_t kBallBytes = 10;
constexpr float kPositionSteps = 65535.0f;

// A rotation in 32 bits: which of its four parts is largest (two bits), then the other three,
// ten bits each. The largest follows from the others, since the rotation has length 1, and
// with it left out each of the three lies within +-1/sqrt(2).
constexpr float kSmallestThreeLimit = 0.70710678f;
constexpr float kRotationSteps = 1023.0f;

// std::lround for what is packed, a share of 0 to some thousands of steps, without a call of
// the maths library at each of a sample's numbers: the same half away from zero. Anything else
// (a NaN, a number past the float's whole ones) goes to std::lround itself.
uint32_t RoundedSteps(float steps) {
    if (!(steps >= 0.0f && steps < 8388608.0f)) return static_cast<uint32_t>(std::lround(steps));
    const auto whole = static_cast<uint32_t>(steps);
    // Exact: a float below 2^23 less its whole part.
    return whole + (steps - static_cast<float>(whole) >= 0.5f ? 1u : 0u);
}

uint32_t PackRotation(glm::quat rotation) {
    const float length = glm::length(rotation);
    rotation = length > 0.0f && std::isfinite(length) ? rotation / length : glm::quat(1, 0, 0, 0);
    const float parts[4] = {rotation.w, rotation.x, rotation.y, rotation.z};
    int largest = 0;
    for (int i = 1; i < 4; ++i)
        if (std::fabs(parts[i]) > std::fabs(parts[largest])) largest = i;
    // q and -q are the same rotation: the largest part is kept positive.
    const float sign = parts[largest] < 0.0f ? -1.0f : 1.0f;
    uint32_t bits = static_cast<uint32_t>(largest);
    int shift = 2;
    for (int i = 0; i < 4; ++i) {
        if (i == largest) continue;
        const float share = std::clamp(parts[i] * sign / kSmallestThreeLimit, -1.0f, 1.0f);
        const uint32_t step = RoundedSteps((share * 0.5f + 0.5f) * kRotationSteps);
        bits |= step << shift;
        shift += 10;
    }
    return bits;
}

glm::quat UnpackRotation(uint32_t bits) {
    const int largest = static_cast<int>(bits & 3u);
    float parts[4] = {};
    float sum = 0.0f;
    int shift = 2;
    for (int i = 0; i < 4; ++i) {
        if (i == largest) continue;
        const float step = static_cast<float>((bits >> shift) & 1023u);
        parts[i] = (step / kRotationSteps * 2.0f - 1.0f) * kSmallestThreeLimit;
        sum += parts[i] * parts[i];
        shift += 10;
    }
    parts[largest] = std::sqrt(std::max(0.0f, 1.0f - sum));
    return glm::normalize(glm::quat(parts[0], parts[1], parts[2], parts[3]));
}

uint16_t PackShare(float offset, float extent) {
    if (!(extent > 0.0f)) return 0;
    const float share = std::clamp(offset / extent, 0.0f, 1.0f);
    return static_cast<uint16_t>(RoundedSteps(share * kPositionSteps));
}

// A finite number, or 0: a ball the physics flung off to infinity must not spoil the rest.
float Finite(float value) { return std::isfinite(value) ? value : 0.0f; }

}  // namespace

RaceRecording::RaceRecording(std::string levelScene, std::vector<int32_t> trackIndexes,
                             float ballDiameter, std::vector<Ball> balls, int rowCount)
    : levelScene_(std::move(levelScene)),
      trackIndexes_(std::move(trackIndexes)),
      ballDiameter_(ballDiameter),
      balls_(std::move(balls)),
      rowCount_(std::clamp(rowCount, 0, kMaxRows)) {}

size_t RaceRecording::SampleBytes() const {
    return kSampleHead + 4 * static_cast<size_t>(rowCount_) + kBallBytes * balls_.size();
}

int RaceRecording::SampleCount() const { return static_cast<int>(samples_.size() / SampleBytes()); }

void RaceRecording::AddSample(int32_t step, const camera::Pose& camera, const Rows& rows,
                              std::span<const BallPose> balls) {
    // The sample's room is made at once and filled in place.
    const size_t start = samples_.size();
    samples_.resize(start + SampleBytes());
    replay::ByteFiller out(samples_.data() + start);
    out.I32(step);
    camera::Pose kept;
    kept.position = {Finite(camera.position.x), Finite(camera.position.y),
                     Finite(camera.position.z)};
    const glm::quat turn = glm::normalize(camera.rotation);
    const bool turnFinite = std::isfinite(turn.w) && std::isfinite(turn.x) &&
                            std::isfinite(turn.y) && std::isfinite(turn.z);
    kept.rotation = turnFinite ? turn : glm::quat(0.0f, 0.0f, 0.0f, 0.0f);
    kept.fieldOfView = Finite(camera.fieldOfView);
    replay::WriteCamera(out, kept);

    out.U32(rows.marked & (rowCount_ >= 32 ? ~0u : (1u << rowCount_) - 1u));
    for (int row = 0; row < rowCount_; ++row) {
        const auto at = static_cast<size_t>(row);
        const int32_t ball = at < rows.balls.size() ? rows.balls[at] : -1;
        out.I32(ball >= 0 && static_cast<size_t>(ball) < balls_.size() ? ball : -1);
    }

    glm::vec3 lowest(0.0f), highest(0.0f);
    for (size_t i = 0; i < balls_.size(); ++i) {
        const glm::vec3 at = i < balls.size() ? balls[i].position : glm::vec3(0.0f);
        const glm::vec3 p(Finite(at.x), Finite(at.y), Finite(at.z));
        lowest = i == 0 ? p : glm::min(lowest, p);
        highest = i == 0 ? p : glm::max(highest, p);
    }
    // The extent as the reader will see it: a share of it added to the lowest corner must not
    // fall past the highest one.
    const glm::vec3 extent = highest - lowest;
    for (float part : {lowest.x, lowest.y, lowest.z, extent.x, extent.y, extent.z}) out.F32(part);
    for (size_t i = 0; i < balls_.size(); ++i) {
        const BallPose pose = i < balls.size() ? balls[i] : BallPose{};
        const glm::vec3 p(Finite(pose.position.x), Finite(pose.position.y),
                          Finite(pose.position.z));
        for (int axis = 0; axis < 3; ++axis)
            out.U16(PackShare(p[axis] - lowest[axis], extent[axis]));
        out.U32(PackRotation(pose.rotation));
    }
    assert(out.At() == samples_.data() + samples_.size());
}

void RaceRecording::ThinSamples() {
    const int count = SampleCount();
    if (count <= 2) return;
    const size_t size = SampleBytes();
    std::string kept;
    kept.reserve(samples_.size() / 2 + size);
    for (int sample = 0; sample < count; ++sample) {
        if (sample % 2 == 0 || sample == count - 1)
            kept.append(samples_, static_cast<size_t>(sample) * size, size);
    }
    samples_ = std::move(kept);
}

int32_t RaceRecording::SampleStep(int sample) const {
    replay::ByteReader in(
        std::string_view(samples_).substr(static_cast<size_t>(sample) * SampleBytes()));
    return in.I32();
}

int32_t RaceRecording::LastStep() const {
    return SampleCount() > 0 ? SampleStep(SampleCount() - 1) : 0;
}

camera::Pose RaceRecording::CameraAt(int sample) const {
    replay::ByteReader in(std::string_view(samples_).substr(
        static_cast<size_t>(sample) * SampleBytes() + 4, replay::kCameraBytes));
    return replay::ReadCamera(in);
}

RaceRecording::Rows RaceRecording::RowsAt(int sample) const {
    replay::ByteReader in(std::string_view(samples_).substr(
        static_cast<size_t>(sample) * SampleBytes() + 4 + replay::kCameraBytes,
        4 + 4 * static_cast<size_t>(rowCount_)));
    Rows rows;
    rows.marked = in.U32();
    rows.balls.resize(static_cast<size_t>(rowCount_));
    for (int32_t& ball : rows.balls) ball = in.I32();
    return rows;
}

RaceRecording::BallPose RaceRecording::BallAt(int sample, int ball) const {
    const size_t start = static_cast<size_t>(sample) * SampleBytes();
    const size_t spread = start + 40 + 4 * static_cast<size_t>(rowCount_);
    replay::ByteReader in(std::string_view(samples_).substr(spread, 24));
    glm::vec3 lowest, extent;
    for (int axis = 0; axis < 3; ++axis) lowest[axis] = in.F32();
    for (int axis = 0; axis < 3; ++axis) extent[axis] = in.F32();
    replay::ByteReader pose(std::string_view(samples_).substr(
        spread + 24 + kBallBytes * static_cast<size_t>(ball), kBallBytes));
    BallPose read;
    for (int axis = 0; axis < 3; ++axis)
        read.position[axis] =
            lowest[axis] + static_cast<float>(pose.U16()) / kPositionSteps * extent[axis];
    read.rotation = UnpackRotation(pose.U32());
    return read;
}

std::vector<int> RaceRecording::FinishingOrder() const {
    std::vector<int> order;
    for (const Moment& moment : moments_)
        if (moment.kind == MomentKind::Finish) order.push_back(moment.ball);
    return order;
}
