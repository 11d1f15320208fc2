/*
 * Pins down the engine's number helpers at the values where they are easiest to get wrong. Float
 * text has to be short, free of exponents and exact when read back. Conversion and arithmetic to
 * 32-bit integers have to stop at the ends of the range, with NaN giving 0.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "platform/core/Numbers.h"

namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// On text it cannot parse, from_chars leaves value at 0. No float tested with it is zero, so a
// failed read shows up as a mismatch.
float ReadBack(const std::string& text) {
    float value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

TEST(FloatText, WritesPlainShortestDigits) {
    // Digits stop as soon as they identify the float, and zeros fill the places before the point.
    // 1075000000 is halfway between two floats 128 apart and rounds to the even one, 1075000064,
    // so it is enough.
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0.0f, "0"},
        {15.0f, "15"},
        {37.5f, "37.5"},
        {2.9f, "2.9"},
        {0.1f, "0.1"},
        {-12.25f, "-12.25"},
        {30000000.0f, "30000000"},
        {1e20f, "100000000000000000000"},
        {1e-10f, "0.0000000001"},
        {1.5e-7f, "0.00000015"},
        {1075000064.0f, "1075000000"},
        {-3e7f, "-30000000"},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::FloatText(c.value), c.text) << c.value;
}

TEST(FloatText, ExtremesReadBackAsTheSameFloat) {
    for (float value : {FLT_MAX, -FLT_MAX, FLT_MIN, FLT_TRUE_MIN, 1.0f / 3.0f, 16777217.0f,
                        123456789.0f, 6.0221e23f}) {
        const std::string text = engine::FloatText(value);
        EXPECT_EQ(text.find_first_of("eE"), std::string::npos) << text;
        EXPECT_EQ(ReadBack(text), value) << text;
    }
}

TEST(SaturateToInt32, TruncatesTowardZeroAndStopsAtTheEnds) {
    EXPECT_EQ(engine::SaturateToInt32(2.9f), 2);
    EXPECT_EQ(engine::SaturateToInt32(-2.9f), -2);
    // This is 2^31 - 128, the largest float below 2^31, so it must pass through unchanged.
    EXPECT_EQ(engine::SaturateToInt32(2147483520.0f), 2147483520);
    // 2147483647 has no float; it rounds to 2^31, one past the end.
    EXPECT_EQ(engine::SaturateToInt32(static_cast<float>(kMax)), kMax);
    EXPECT_EQ(engine::SaturateToInt32(-2147483648.0f), kMin);
    EXPECT_EQ(engine::SaturateToInt32(1e30f), kMax);
    EXPECT_EQ(engine::SaturateToInt32(-1e30f), kMin);
    EXPECT_EQ(engine::SaturateToInt32(INFINITY), kMax);
    EXPECT_EQ(engine::SaturateToInt32(-INFINITY), kMin);
    EXPECT_EQ(engine::SaturateToInt32(NAN), 0);

    EXPECT_EQ(engine::SaturateToInt32(2147483647.9), kMax);
    EXPECT_EQ(engine::SaturateToInt32(2147483648.0), kMax);
    EXPECT_EQ(engine::SaturateToInt32(-2147483648.9), kMin);
    // A double keeps the fraction, which is then cut off. As a float this value would round to
    // -2147483648 first.
    EXPECT_EQ(engine::SaturateToInt32(-2147483647.5), -2147483647);
    EXPECT_EQ(engine::SaturateToInt32(std::nan("")), 0);
}

TEST(SaturatingArithmetic, StopsAtTheEndsInsteadOfWrapping) {
    EXPECT_EQ(engine::SaturatingAdd(2, 3), 5);
    EXPECT_EQ(engine::SaturatingAdd(kMax, 1), kMax);
    EXPECT_EQ(engine::SaturatingAdd(kMin, -1), kMin);
    EXPECT_EQ(engine::SaturatingAdd(kMax, kMin), -1);

    EXPECT_EQ(engine::SaturatingSub(2, 3), -1);
    EXPECT_EQ(engine::SaturatingSub(kMin, 1), kMin);
    EXPECT_EQ(engine::SaturatingSub(kMax, -1), kMax);
    // The exact result is 2^31, one past the end.
    EXPECT_EQ(engine::SaturatingSub(0, kMin), kMax);

    EXPECT_EQ(engine::SaturatingMul(-4, 5), -20);
    // The product is 2^32, whose low 32 bits are zero, so wrapping would give 0.
    EXPECT_EQ(engine::SaturatingMul(65536, 65536), kMax);
    EXPECT_EQ(engine::SaturatingMul(-65536, 65536), kMin);
    EXPECT_EQ(engine::SaturatingMul(kMin, -1), kMax);
    EXPECT_EQ(engine::SaturatingMul(kMin, 1), kMin);
}

}  // namespace
