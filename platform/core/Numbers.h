#pragma once

#include <cstdint>
#include <string>

namespace engine {

// The default text of a float wherever one is shown: "." as the decimal point, plain digits and
// never an exponent (30000000, not 3e+07), with the fewest digits that read back as the float.
[[nodiscard]] std::string FloatText(float value);

// Money is 32-bit. A float or double becomes money truncated toward zero; an amount beyond
// the range stops at its end rather than wrapping to a negative balance, and NaN is 0.
[[nodiscard]] int32_t SaturateToInt32(float value);
[[nodiscard]] int32_t SaturateToInt32(double value);

[[nodiscard]] int32_t SaturatingAdd(int32_t a, int32_t b);
[[nodiscard]] int32_t SaturatingSub(int32_t a, int32_t b);
[[nodiscard]] int32_t SaturatingMul(int32_t a, int32_t b);

}  // namespace engine
