#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/camera/Pose.h"
#include "platform/storage/Result.h"

// A race as it ran, kept to be watched again: the balls that raced and the course they raced
// on, and for each sampled physics step from the release on, where every ball was, what the
// camera showed and what the standings rows said; with the race's moments (the release, each
// checkpoint, each loss in lava, each finish, the end) at the steps they happened.
//
// Step s is the state after s physics steps from the release, 0.02 s of game time each. A
// sample takes SampleBytes(): 64 bytes, 4 a row and 10 a ball. Positions are kept to 1/65535
// of the extent the balls spread over at that step, rotations to about a fifth of a degree.
//
// A recording whose samples were thinned (a crowded or a long race) also keeps the photo
// finish close up: every step of the seconds around the first finish, with the camera, the
// rows and the balls the rows showed, so that the slow motion plays smoothly whatever else had
// to be let go.
class RaceRecording {
public:
    static constexpr float kStepSeconds = 0.02f;
    // The standings rows a recording can show.
    static constexpr int kMaxRows = 32;

    struct Ball {
        int32_t ballIndex = 0;
        std::string name;
        glm::vec4 color{1.0f};
        // What the player's bet on the ball would have won; its standings row shows it.
        float winAmount = 0.0f;
    };
    struct BallPose {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    // What the standings rows showed, from the top: the ball of each row, as its position in
    // Balls() (-1 for a hidden row), and the rows that carried the follow mark, one bit each.
    struct Rows {
        std::vector<int32_t> balls;
        uint32_t marked = 0;
        bool operator==(const Rows&) const = default;
    };
    enum class MomentKind : uint8_t { Release = 0, Checkpoint = 1, Lava = 2, Finish = 3, End = 4 };
    struct Moment {
        int32_t step = 0;
        MomentKind kind = MomentKind::Release;
        // The ball's position in Balls(); -1 for the release and the end.
        int32_t ball = -1;
        // A checkpoint's progress score.
        float value = 0.0f;
    };

    // One step of the photo finish: the camera, the rows and the balls the rows showed, each
    // with its position in Balls().
    struct CloseUp {
        int32_t step = 0;
        camera::Pose camera;
        Rows rows;
        std::vector<std::pair<int32_t, BallPose>> balls;
    };

    RaceRecording(std::string levelScene, std::vector<int32_t> trackIndexes, float ballDiameter,
                  std::vector<Ball> balls, int rowCount);

    // Counted by the store of recordings from 1, over every race it kept.
    int32_t sequence = 0;

    [[nodiscard]] const std::string& LevelScene() const { return levelScene_; }
    // The course's unlock array as the race had it.
    [[nodiscard]] const std::vector<int32_t>& TrackIndexes() const { return trackIndexes_; }
    [[nodiscard]] float BallDiameter() const { return ballDiameter_; }
    // In race-list order.
    [[nodiscard]] const std::vector<Ball>& Balls() const { return balls_; }
    [[nodiscard]] int RowCount() const { return rowCount_; }

    // Samples, in step order. `balls` holds one pose per ball.
    void AddSample(int32_t step, const camera::Pose& camera, const Rows& rows,
                   std::span<const BallPose> balls);
    // Halves the samples, keeping the first, every other one after it, and the last.
    void ThinSamples();
    [[nodiscard]] int SampleCount() const;
    [[nodiscard]] size_t SampleBytes() const;
    [[nodiscard]] int32_t SampleStep(int sample) const;
    [[nodiscard]] camera::Pose CameraAt(int sample) const;
    [[nodiscard]] Rows RowsAt(int sample) const;
    [[nodiscard]] BallPose BallAt(int sample, int ball) const;
    // The last sampled step: the race's end.
    [[nodiscard]] int32_t LastStep() const;

    // In step order, each after the last sample it may fall between.
    void AddCloseUp(CloseUp closeUp) { closeUps_.push_back(std::move(closeUp)); }
    [[nodiscard]] const std::vector<CloseUp>& CloseUps() const { return closeUps_; }
    // The most a close-up of `rows` rows takes in the file.
    [[nodiscard]] static size_t CloseUpBytes(int rows);

    void AddMoment(const Moment& moment) { moments_.push_back(moment); }
    // In step order, the release first and the end last.
    [[nodiscard]] const std::vector<Moment>& Moments() const { return moments_; }
    // The balls that finished, in finishing order, as positions in Balls().
    [[nodiscard]] std::vector<int> FinishingOrder() const;

    // The file: a header with its version, the payload's size and its checksum, then the
    // payload. Bytes() is at most EncodedSize() long.
    [[nodiscard]] std::string Bytes() const;
    [[nodiscard]] size_t EncodedSize() const;
    // The size of a file of this recording's balls, rows and course with these many samples
    // and moments, but no samples or moments yet.
    [[nodiscard]] size_t FixedBytes() const;
    static constexpr size_t kMomentBytes = 13;
    // A whole file, checked through before anything of it is used: a file that is cut short,
    // damaged anywhere, or of another version is refused, with why in words fit for one line.
    [[nodiscard]] static storage::Result<RaceRecording> FromBytes(std::string_view bytes);

private:
    friend class RecordingCodec;

    std::string levelScene_;
    std::vector<int32_t> trackIndexes_;
    float ballDiameter_ = 1.0f;
    std::vector<Ball> balls_;
    int rowCount_ = 0;
    // Every sample packed as it is written to the file, SampleBytes() each.
    std::string samples_;
    std::vector<Moment> moments_;
    std::vector<CloseUp> closeUps_;
};
