// The file of a race recording:
//
//   "BRREPLAY"          8 bytes
//   version             u32, kVersion
//   payload size        u32
//   payload checksum    u32, CRC-32 of the payload
//   payload:
//     sequence, level scene, course (track count, indexes), ball diameter,
//     balls (count; each index, name, colour, win amount), row count,
//     samples (count; each RaceRecording::SampleBytes()), moments (count; 13 bytes each),
//     close-ups (count; each its step, camera, rows, and its balls with their whole poses)
//
// Every number is little-endian. A reader takes nothing of a file before all of it checked out.
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <set>
#include <string>

#include "replay/Bytes.h"
#include "replay/CameraBytes.h"
#include "replay/RaceRecording.h"

namespace {

// Turns a recorded race into the bytes of one file and back. Bytes() has the codec write the
// payload, then puts the header with its size and checksum in front. FromBytes() goes the other
// way: magic, version, size and checksum are tested first, then the codec parses the payload and
// Check goes over what it parsed. The payload carries no field tags, so Payload and Read must go
// through the same fields in the same order. FixedBytes, CloseUpBytes and EncodedSize count that
// layout by hand and have to change along with it.
constexpr std::string_view kMagic = "BRREPLAY";
// Compared for equality when a file is read, so raising it refuses each file written under the old
// number. A change to the payload's layout, the packed samples included, needs a new number.
constexpr uint32_t kVersion = 1;
constexpr size_t kHeaderBytes = 8 + 4 + 4 + 4;
// The writer cuts level and ball names to this many bytes and FixedBytes counts them cut the same
// way; Check refuses a ball name that is longer.
constexpr size_t kMaxNameBytes = 64;
constexpr size_t kMaxTracks = 1024;
// Each ball takes at least its index, an empty name, its colour and its win amount.
constexpr size_t kLeastBallBytes = 4 + 2 + 16 + 4;

// The running value is fed back in with each chunk, so the result is the CRC of the whole,
// wherever the cuts fall. Chunks are at most 1 GiB, which fits zlib's 32-bit length; an empty
// payload skips the loop and keeps the starting value.
uint32_t Checksum(std::string_view bytes) {
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes a length of at most 32 bits at a time.
    while (!bytes.empty()) {
        const auto chunk = static_cast<uInt>(std::min<size_t>(bytes.size(), 1u << 30));
        crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), chunk);
        bytes.remove_prefix(chunk);
    }
    return static_cast<uint32_t>(crc);
}

bool Finite(float value) { return std::isfinite(value); }

storage::Error Damaged(const std::string& what) { return storage::Error{"damaged: " + what}; }

// Position in Balls(), three floats of position and four of rotation: 32 bytes, unpacked, where a
// ball in a sample takes 10.
constexpr size_t kCloseUpBallBytes = 4 + 12 + 16;

// The field of view must lie strictly between 0 and 180 degrees. Of the rotation only finite parts
// are asked, not a length of 1.
bool CameraReads(const camera::Pose& pose) {
    const glm::quat& q = pose.rotation;
    return Finite(pose.position.x) && Finite(pose.position.y) && Finite(pose.position.z) &&
           Finite(q.w) && Finite(q.x) && Finite(q.y) && Finite(q.z) && Finite(pose.fieldOfView) &&
           pose.fieldOfView > 0.0f && pose.fieldOfView < 180.0f;
}

// A mark may stand only on a row that exists: with 4 rows, marks of 16 (bit 4) leave 1 after the
// shift and are refused. With 32 rows each bit has its row, and shifting a 32-bit number by 32
// would be undefined, hence the guard. A ball of -1 is a hidden row and passes.
bool RowsRead(const RaceRecording::Rows& rows, int rowCount, int32_t balls) {
    if (rowCount < 32 && (rows.marked >> rowCount) != 0) return false;
    return std::all_of(rows.balls.begin(), rows.balls.end(),
                       [balls](int32_t ball) { return ball >= -1 && ball < balls; });
}

}  // namespace

// A friend of RaceRecording, so it can write the packed samples out as they are and fill the
// private lists directly when reading.
class RecordingCodec {
public:
    static std::string Payload(const RaceRecording& r);
    static storage::Result<RaceRecording> Read(std::string_view payload);
    // Null when the recording holds up; otherwise the address of the caller's `error`, now filled
    // in, so the result lives no longer than that object.
    static storage::Error* Check(const RaceRecording& r, storage::Error& error);
};

std::string RecordingCodec::Payload(const RaceRecording& r) {
    std::string payload;
    // EncodedSize counts the header too, which is not part of this string. The reserve only spares
    // regrowing; a wrong count would not change the bytes.
    payload.reserve(r.EncodedSize() - kHeaderBytes);
    replay::ByteWriter out(payload);
    out.I32(r.sequence);
    out.Text(std::string_view(r.levelScene_).substr(0, kMaxNameBytes));
    out.U32(static_cast<uint32_t>(r.trackIndexes_.size()));
    for (int32_t track : r.trackIndexes_) out.I32(track);
    out.F32(r.ballDiameter_);
    out.U32(static_cast<uint32_t>(r.balls_.size()));
    for (const RaceRecording::Ball& ball : r.balls_) {
        out.I32(ball.ballIndex);
        out.Text(std::string_view(ball.name).substr(0, kMaxNameBytes));
        for (int part = 0; part < 4; ++part) out.F32(ball.color[part]);
        out.F32(ball.winAmount);
    }
    out.U32(static_cast<uint32_t>(r.rowCount_));
    out.U32(static_cast<uint32_t>(r.SampleCount()));
    // The samples are already in file form, so they go out whole. Their size is not written: the
    // reader works it out from the ball and row counts, which is why both come earlier in the
    // payload.
    out.Raw(r.samples_);
    out.U32(static_cast<uint32_t>(r.moments_.size()));
    for (const RaceRecording::Moment& moment : r.moments_) {
        out.I32(moment.step);
        out.U8(static_cast<uint8_t>(moment.kind));
        out.I32(moment.ball);
        out.F32(moment.value);
    }
    out.U32(static_cast<uint32_t>(r.closeUps_.size()));
    for (const RaceRecording::CloseUp& closeUp : r.closeUps_) {
        out.I32(closeUp.step);
        replay::WriteCamera(out, closeUp.camera);
        out.U32(closeUp.rows.marked);
        // Exactly rowCount_ rows are written, since the reader takes that many without a count of
        // their own; a shorter list is filled up with hidden rows.
        for (int row = 0; row < r.rowCount_; ++row) {
            const auto at = static_cast<size_t>(row);
            out.I32(at < closeUp.rows.balls.size() ? closeUp.rows.balls[at] : -1);
        }
        // The reader refuses a close-up with more balls than rows, so balls past the row count are
        // left out here, and EncodedSize caps them the same way.
        const size_t balls = std::min(closeUp.balls.size(), static_cast<size_t>(r.rowCount_));
        out.U32(static_cast<uint32_t>(balls));
        for (size_t i = 0; i < balls; ++i) {
            const auto& [ball, pose] = closeUp.balls[i];
            out.I32(ball);
            for (int axis = 0; axis < 3; ++axis) out.F32(pose.position[axis]);
            for (float part : {pose.rotation.w, pose.rotation.x, pose.rotation.y, pose.rotation.z})
                out.F32(part);
        }
    }
    return payload;
}

// Each count is held against the bytes left before a list is sized by it, so a false count cannot
// ask for a huge allocation. This part only makes sure that the bytes parse; whether the values
// make sense is left to Check at the end.
storage::Result<RaceRecording> RecordingCodec::Read(std::string_view payload) {
    replay::ByteReader in(payload);
    const int32_t sequence = in.I32();
    std::string level = in.Text();
    const uint32_t trackCount = in.U32();
    // Dividing the bytes left, rather than multiplying the count, cannot overflow. With 3999 bytes
    // left at most 999 indexes fit, so a count of 1000 is refused.
    if (in.Failed() || trackCount > kMaxTracks || trackCount > in.Left() / 4)
        return Damaged("its course does not read");
    std::vector<int32_t> tracks(trackCount);
    for (int32_t& track : tracks) track = in.I32();
    const float diameter = in.F32();
    const uint32_t ballCount = in.U32();
    if (in.Failed() || ballCount == 0 || ballCount > in.Left() / kLeastBallBytes)
        return Damaged("its ball list does not read");
    std::vector<RaceRecording::Ball> balls(ballCount);
    for (RaceRecording::Ball& ball : balls) {
        ball.ballIndex = in.I32();
        ball.name = in.Text();
        for (int part = 0; part < 4; ++part) ball.color[part] = in.F32();
        ball.winAmount = in.F32();
    }
    const uint32_t rowCount = in.U32();
    if (in.Failed() || rowCount > static_cast<uint32_t>(RaceRecording::kMaxRows))
        return Damaged("its ball list does not read");

    // Built before the samples are read because SampleBytes() needs the balls and rows: 8 balls
    // and 4 rows make 64 + 16 + 80 = 160 bytes. The row count was tested above, so the
    // constructor's clamp leaves it as it is.
    RaceRecording r(std::move(level), std::move(tracks), diameter, std::move(balls),
                    static_cast<int>(rowCount));
    r.sequence = sequence;
    const uint32_t sampleCount = in.U32();
    const size_t sampleBytes = r.SampleBytes();
    if (in.Failed() || sampleCount == 0 || sampleCount > in.Left() / sampleBytes)
        return Damaged("its samples do not read");
    r.samples_ = std::string(in.Raw(static_cast<size_t>(sampleCount) * sampleBytes));
    const uint32_t momentCount = in.U32();
    if (in.Failed() || momentCount > in.Left() / RaceRecording::kMomentBytes)
        return Damaged("its moments do not read");
    r.moments_.resize(momentCount);
    for (RaceRecording::Moment& moment : r.moments_) {
        moment.step = in.I32();
        // Any byte can be held by the enum, whose underlying type is uint8_t; a value without a
        // name is refused by the switch in Check.
        moment.kind = static_cast<RaceRecording::MomentKind>(in.U8());
        moment.ball = in.I32();
        moment.value = in.F32();
    }
    if (in.Failed()) return Damaged("its moments do not read");
    const uint32_t closeUps = in.U32();
    // The least a close-up can take: one without balls, but with its rows, which are always
    // written. For 8 rows that is 44 + 32 = 76 bytes. The balls are not counted here, so running
    // out of bytes among them is caught by the Failed() tests that follow.
    const size_t leastCloseUp =
        RaceRecording::CloseUpBytes(0) + 4 * static_cast<size_t>(r.rowCount_);
    if (in.Failed() || closeUps > in.Left() / leastCloseUp)
        return Damaged("its photo finish does not read");
    r.closeUps_.resize(closeUps);
    for (RaceRecording::CloseUp& closeUp : r.closeUps_) {
        closeUp.step = in.I32();
        closeUp.camera = replay::ReadCamera(in);
        closeUp.rows.marked = in.U32();
        closeUp.rows.balls.resize(rowCount);
        for (int32_t& ball : closeUp.rows.balls) ball = in.I32();
        const uint32_t balls = in.U32();
        if (in.Failed() || balls > rowCount) return Damaged("its photo finish does not read");
        closeUp.balls.resize(balls);
        for (auto& [ball, pose] : closeUp.balls) {
            ball = in.I32();
            for (int axis = 0; axis < 3; ++axis) pose.position[axis] = in.F32();
            pose.rotation.w = in.F32();
            pose.rotation.x = in.F32();
            pose.rotation.y = in.F32();
            pose.rotation.z = in.F32();
        }
    }
    if (in.Failed()) return Damaged("its photo finish does not read");
    // Bytes left over mean that the counts and the contents disagree, even though the checksum
    // matched.
    if (in.Left() != 0) return Damaged("it goes on past its photo finish");
    storage::Error error;
    if (Check(r, error)) return error;
    return r;
}

// What every reader of a recording may take for granted; the error when something fails it.
storage::Error* RecordingCodec::Check(const RaceRecording& r, storage::Error& error) {
    auto fail = [&error](const std::string& what) {
        error = Damaged(what);
        return &error;
    };
    if (r.levelScene_.empty()) return fail("it names no level");
    if (!Finite(r.ballDiameter_) || r.ballDiameter_ <= 0.0f || r.ballDiameter_ > 100.0f)
        return fail("its ball size is " + std::to_string(r.ballDiameter_));
    std::set<int32_t> indexes;
    for (const RaceRecording::Ball& ball : r.balls_) {
        // The ball indexes must differ from each other; moments and rows do not use them, but name
        // a ball by its position in the list.
        if (!indexes.insert(ball.ballIndex).second)
            return fail("ball " + std::to_string(ball.ballIndex) + " is listed twice");
        if (ball.name.size() > kMaxNameBytes) return fail("a ball's name is too long");
        if (!std::all_of(&ball.color[0], &ball.color[0] + 4, Finite) || !Finite(ball.winAmount))
            return fail("ball " + std::to_string(ball.ballIndex) + " does not read");
    }

    const int samples = r.SampleCount();
    const auto balls = static_cast<int32_t>(r.balls_.size());
    int32_t previous = -1;
    for (int sample = 0; sample < samples; ++sample) {
        const int32_t step = r.SampleStep(sample);
        // The first sample is the release at step 0, and each later one must have a higher step.
        // Gaps are fine: thinning samples 0 to 5 leaves steps 0, 2, 4 and 5.
        if (sample == 0 ? step != 0 : step <= previous)
            return fail("its samples are out of order at step " + std::to_string(step));
        previous = step;
        if (!CameraReads(r.CameraAt(sample)))
            return fail("its camera does not read at step " + std::to_string(step));
        if (!RowsRead(r.RowsAt(sample), r.rowCount_, balls))
            return fail("its standings do not read at step " + std::to_string(step));
        // The balls' spread: a lowest corner and an extent that are finite, the extent never
        // below 0.
        replay::ByteReader spread(std::string_view(r.samples_)
                                      .substr(static_cast<size_t>(sample) * r.SampleBytes() + 40 +
                                                  4 * static_cast<size_t>(r.rowCount_),
                                              24));
        // Parts 0 to 2 are the lowest corner, 3 to 5 the extent. The packed balls after them need
        // no test: any 16 bits are a share from 0 to 1 of the extent, and any 32 bits unpack to a
        // rotation of length 1.
        for (int part = 0; part < 6; ++part) {
            const float value = spread.F32();
            if (!Finite(value) || (part >= 3 && value < 0.0f))
                return fail("its balls do not read at step " + std::to_string(step));
        }
    }

    const std::vector<RaceRecording::Moment>& moments = r.moments_;
    // The size is tested first, as front() and back() need a moment to look at, and two are needed
    // for the release and the end to be separate ones.
    if (moments.size() < 2 || moments.front().kind != RaceRecording::MomentKind::Release ||
        moments.front().step != 0 || moments.back().kind != RaceRecording::MomentKind::End ||
        moments.back().step != r.LastStep())
        return fail("it does not run from a release to an end");
    // Positions of the balls that have left the race, shared by the lava and finish cases, so one
    // ball cannot have both.
    std::set<int32_t> out;
    int32_t step = 0;
    for (size_t i = 0; i < moments.size(); ++i) {
        const RaceRecording::Moment& moment = moments[i];
        const bool first = i == 0;
        const bool last = i + 1 == moments.size();
        // Several moments may share a step, such as two balls finishing together, so only a step
        // back is refused here, unlike for samples.
        if (moment.step < step || moment.step > r.LastStep())
            return fail("its moments are out of order at step " + std::to_string(moment.step));
        step = moment.step;
        switch (moment.kind) {
            case RaceRecording::MomentKind::Release:
            case RaceRecording::MomentKind::End:
                // Neither kind carries a ball, and the test of place keeps a second release or an
                // early end out of the middle of the list.
                if (moment.ball != -1 ||
                    (moment.kind == RaceRecording::MomentKind::Release ? !first : !last))
                    return fail("it does not run from a release to an end");
                break;
            case RaceRecording::MomentKind::Checkpoint:
                if (moment.ball < 0 || moment.ball >= balls || !Finite(moment.value))
                    return fail("a checkpoint does not read at step " + std::to_string(step));
                break;
            case RaceRecording::MomentKind::Lava:
            case RaceRecording::MomentKind::Finish:
                // A ball leaves the race once, over the line or into lava.
                if (moment.ball < 0 || moment.ball >= balls || !out.insert(moment.ball).second)
                    return fail("a ball leaves the race twice, at step " + std::to_string(step));
                break;
            default:
                return fail("a moment of an unknown kind at step " + std::to_string(step));
        }
    }
    int32_t closeUpStep = -1;
    for (const RaceRecording::CloseUp& closeUp : r.closeUps_) {
        const std::string at = " at step " + std::to_string(closeUp.step);
        // Starting from -1 lets step 0 through and refuses negative steps. Close-up steps need not
        // match sampled ones, but may not go past the last.
        if (closeUp.step <= closeUpStep || closeUp.step > r.LastStep())
            return fail("its photo finish is out of order" + at);
        closeUpStep = closeUp.step;
        if (!CameraReads(closeUp.camera) || !RowsRead(closeUp.rows, r.rowCount_, balls))
            return fail("its photo finish does not read" + at);
        for (const auto& [ball, pose] : closeUp.balls) {
            const glm::quat& q = pose.rotation;
            // These rotations are stored as whole floats and not normalised on reading, so a zero
            // or nearly zero one, which gives no direction when normalised, is refused by its
            // length.
            const bool reads = ball >= 0 && ball < balls && Finite(pose.position.x) &&
                               Finite(pose.position.y) && Finite(pose.position.z) && Finite(q.w) &&
                               Finite(q.x) && Finite(q.y) && Finite(q.z) && glm::length(q) > 0.5f;
            if (!reads) return fail("its photo finish does not read" + at);
        }
    }
    return nullptr;
}

// Step, camera, marks, the rows, a ball count, then as many balls as rows. For 8 rows: 4 + 32 + 4
// + 32 + 4 + 256 = 332 bytes. A negative row count is taken as 0.
size_t RaceRecording::CloseUpBytes(int rows) {
    const auto count = static_cast<size_t>(std::max(0, rows));
    return 4 + replay::kCameraBytes + 4 + 4 * count + 4 + kCloseUpBallBytes * count;
}

// After the header: sequence, the level name with its two-byte length, the track count and tracks,
// then six four-byte fields: ball diameter and the counts of balls, rows, samples, moments and
// close-ups. The counts are there even when their lists are empty.
size_t RaceRecording::FixedBytes() const {
    size_t size = kHeaderBytes + 4 + 2 + std::min(levelScene_.size(), kMaxNameBytes) + 4 +
                  4 * trackIndexes_.size() + 4 + 4 + 4 + 4 + 4 + 4;
    for (const Ball& ball : balls_)
        size += kLeastBallBytes + std::min(ball.name.size(), kMaxNameBytes);
    return size;
}

// Each close-up is counted full and then relieved of the balls it lacks: with 8 rows and 3 balls,
// 332 - 5 * 32 = 172 bytes.
size_t RaceRecording::EncodedSize() const {
    size_t size = FixedBytes() + samples_.size() + kMomentBytes * moments_.size();
    for (const CloseUp& closeUp : closeUps_)
        size +=
            CloseUpBytes(rowCount_) -
            kCloseUpBallBytes * (static_cast<size_t>(rowCount_) -
                                 std::min(closeUp.balls.size(), static_cast<size_t>(rowCount_)));
    return size;
}

// The payload is built first because its size and checksum stand before it in the file.
std::string RaceRecording::Bytes() const {
    const std::string payload = RecordingCodec::Payload(*this);
    std::string file;
    file.reserve(kHeaderBytes + payload.size());
    replay::ByteWriter out(file);
    out.Raw(kMagic);
    out.U32(kVersion);
    out.U32(static_cast<uint32_t>(payload.size()));
    out.U32(Checksum(payload));
    out.Raw(payload);
    return file;
}

storage::Result<RaceRecording> RaceRecording::FromBytes(std::string_view bytes) {
    if (bytes.size() < kHeaderBytes || bytes.substr(0, kMagic.size()) != kMagic)
        return storage::Error{"not a race recording"};
    replay::ByteReader header(bytes.substr(kMagic.size(), kHeaderBytes - kMagic.size()));
    const uint32_t version = header.U32();
    const uint32_t size = header.U32();
    const uint32_t checksum = header.U32();
    // Tested before size and checksum, so that a file of another version is reported as such and
    // not as damaged.
    if (version != kVersion)
        return storage::Error{"recorded by another version of the game (file version " +
                              std::to_string(version) + ", this game reads " +
                              std::to_string(kVersion) + ")"};
    const std::string_view payload = bytes.substr(kHeaderBytes);
    // Catches a file cut short or with bytes added, and can say by how much, before the checksum
    // is worked out over it.
    if (payload.size() != size)
        return Damaged("it holds " + std::to_string(payload.size()) +
                       " bytes where its header says " + std::to_string(size));
    if (Checksum(payload) != checksum) return Damaged("its checksum does not match");
    return RecordingCodec::Read(payload);
}
