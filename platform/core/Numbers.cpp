#include "platform/core/Numbers.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace engine {

namespace {

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// Rewrites "d.ddde±x" as plain digits. The digits are the shortest round-trip digits, so
// padding them with zeros keeps both the value and the "fewest digits" promise.
std::string ExpandExponent(std::string_view scientific) {
    std::string text;
    if (!scientific.empty() && scientific.front() == '-') {
        text = "-";
        scientific.remove_prefix(1);
    }
    const size_t e = scientific.find('e');
    int exponent = 0;
    std::from_chars(scientific.data() + e + 1 + (scientific[e + 1] == '+'),
                    scientific.data() + scientific.size(), exponent);
    std::string digits;
    for (char c : scientific.substr(0, e))
        if (c != '.') digits += c;

    // The decimal point goes after digit number `point` (which may lie outside the digits).
    const int point = exponent + 1;
    const int count = static_cast<int>(digits.size());
    if (point <= 0) {
        text += "0." + std::string(static_cast<size_t>(-point), '0') + digits;
    } else if (point >= count) {
        text += digits + std::string(static_cast<size_t>(point - count), '0');
    } else {
        text += digits.substr(0, point) + "." + digits.substr(point);
    }
    return text;
}

template <class Float>
int32_t Saturate(Float value) {
    if (std::isnan(value)) return 0;
    // Both bounds are exact in float and double: -2^31, and 2^31 which is one past the maximum.
    if (value <= static_cast<Float>(kMin)) return kMin;
    if (value >= static_cast<Float>(2147483648.0)) return kMax;
    return static_cast<int32_t>(value);
}

}  // namespace

std::string FloatText(float value) {
    std::array<char, 64> buffer;
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    const std::string_view text(buffer.data(), static_cast<size_t>(result.ptr - buffer.data()));
    if (text.find('e') == std::string_view::npos) return std::string(text);
    return ExpandExponent(text);
}

int32_t SaturateToInt32(float value) { return Saturate(value); }

int32_t SaturateToInt32(double value) { return Saturate(value); }

int32_t SaturatingAdd(int32_t a, int32_t b) {
    int32_t sum;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? kMax : kMin;
}

int32_t SaturatingSub(int32_t a, int32_t b) {
    int32_t difference;
    if (!__builtin_sub_overflow(a, b, &difference)) return difference;
    return b < 0 ? kMax : kMin;
}

int32_t SaturatingMul(int32_t a, int32_t b) {
    int32_t product;
    if (!__builtin_mul_overflow(a, b, &product)) return product;
    return (a < 0) == (b < 0) ? kMax : kMin;
}

}  // namespace engine
