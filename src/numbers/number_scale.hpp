// Number entry, second stage: scaling the decimal significand by its power of
// ten in the extended format, and the roundings to a double and to a single.
#pragma once

#include <cstdint>

#include "numbers/extended.hpp"
#include "numbers/pow10_table.hpp"

namespace lira {

inline constexpr std::int32_t SCALE_EXPONENT_MIN = -346;
inline constexpr std::int32_t SCALE_EXPONENT_MAX = 314;

// e = p - 19 + X, clamped. Beyond the clamp every significand already gives
// zero or overflow, and the clamp keeps |e| within the table's three digits.
constexpr std::int32_t scale_exponent(std::int64_t point, std::int32_t exponent) {
  std::int64_t e = point - 19 + exponent;
  if (e < SCALE_EXPONENT_MIN) return SCALE_EXPONENT_MIN;
  if (e > SCALE_EXPONENT_MAX) return SCALE_EXPONENT_MAX;
  return static_cast<std::int32_t>(e);
}

// The unpadded significand of `count` digits padded with zeros to 19 digits.
std::uint64_t pad_significand(std::uint64_t digits, int count);

// significand * 10^e: the exact significand, then one rounded product per
// nonzero octal digit of |e|, lowest digit first (e within the clamp).
extended scale_decimal(std::uint64_t significand, std::int32_t e);

// Whether a scaled magnitude is too large for a double (it reaches B).
inline bool overflows_double(const extended& y) {
  return y >= OVERFLOW_BOUND_B;
}

// A double rounded to a single, ties to even, subnormals and zero included.
// `overflow` when the magnitude is 2^128 - 2^103 or more (value then 0).
struct single_rounding {
  float value = 0;
  bool overflow = false;
};
single_rounding round_to_single(double d);

}  // namespace lira
