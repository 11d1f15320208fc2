// A race recording read from any bytes, as a replay reads a file. The first byte picks what the
// rest is: 0, a whole file; any other value, a payload that is given a header of the right
// size and checksum, so that the reader's checks past the checksum are fuzzed too. A file that
// reads must hold only what a replay may take for granted; one that does not says why in one
// line.
#include <zlib.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "replay/Bytes.h"
#include "replay/RaceRecording.h"

namespace {

std::string WithHeader(std::string_view payload) {
    std::string file;
    replay::ByteWriter out(file);
    out.Raw("BRREPLAY");
    out.U32(1);
    out.U32(static_cast<uint32_t>(payload.size()));
    out.U32(static_cast<uint32_t>(crc32(crc32(0L, Z_NULL, 0),
                                        reinterpret_cast<const Bytef*>(payload.data()),
                                        static_cast<uInt>(payload.size()))));
    out.Raw(payload);
    return file;
}

void ExpectFinite(const glm::vec3& v, std::string_view what) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
        fuzz::Fail("a position that is not a number", what);
}

void ExpectRows(const RaceRecording::Rows& rows, int balls) {
    for (int32_t ball : rows.balls)
        if (ball < -1 || ball >= balls) fuzz::Fail("a row of no ball", std::to_string(ball));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string bytes = data[0] == 0 ? std::string(rest) : WithHeader(rest);
    const storage::Result<RaceRecording> read = RaceRecording::FromBytes(bytes);
    if (!read) {
        fuzz::ExpectOneLine(read.ErrorMessage());
        return 0;
    }
    // Everything a replay reads, as it reads it.
    const RaceRecording& r = *read;
    const int balls = static_cast<int>(r.Balls().size());
    if (r.SampleCount() < 1) fuzz::Fail("a recording without samples", "");
    for (int sample = 0; sample < r.SampleCount(); ++sample) {
        ExpectFinite(r.CameraAt(sample).position, "camera");
        ExpectRows(r.RowsAt(sample), balls);
        for (int ball = 0; ball < balls; ++ball)
            ExpectFinite(r.BallAt(sample, ball).position, "ball");
    }
    for (const RaceRecording::Moment& moment : r.Moments())
        if (moment.ball < -1 || moment.ball >= balls || moment.step > r.LastStep())
            fuzz::Fail("a moment out of the race", std::to_string(moment.step));
    for (const RaceRecording::CloseUp& closeUp : r.CloseUps()) {
        ExpectRows(closeUp.rows, balls);
        for (const auto& [ball, pose] : closeUp.balls) {
            if (ball < 0 || ball >= balls)
                fuzz::Fail("a close-up of no ball", std::to_string(ball));
            ExpectFinite(pose.position, "close-up ball");
        }
    }
    for (int finisher : r.FinishingOrder())
        if (finisher < 0 || finisher >= balls) fuzz::Fail("a finisher of no ball", "");
    return 0;
}
