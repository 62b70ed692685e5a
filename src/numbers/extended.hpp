// The extended number: a 64-bit significand with an explicit leading bit and a
// wide binary exponent, in plain integer arithmetic. It realises, identically
// on every CPU, the x87 model the program was written for: 64-bit precision,
// round to nearest even (FP_CONTROL_WORD).
#pragma once

#include <bit>
#include <compare>
#include <cstdint>

#include "numbers/wide_integer.hpp"

namespace lira {

// The x87 control word of the model: invalid, zero-divide and overflow
// unmasked; denormal, underflow and precision masked; 64-bit precision;
// round to nearest; affine infinity.
inline constexpr std::uint16_t FP_CONTROL_WORD = 0x1332;

inline constexpr std::int32_t EXTENDED_BIAS = 16383;

// value = significand * 2^(exponent - 16446), that is significand * 2^-63
// times 2^(exponent - 16383): exponent is biased like the 80-bit format but
// held in 32 bits, so products of table entries never wrap. A nonzero value
// has bit 63 of the significand set; zero is significand 0.
struct extended {
  std::uint64_t significand = 0;
  std::int32_t exponent = 0;

  constexpr bool is_zero() const { return significand == 0; }
  friend constexpr bool operator==(const extended&, const extended&) = default;
  // Order of magnitudes (both values are non-negative).
  friend constexpr std::strong_ordering operator<=>(const extended& a, const extended& b) {
    if (a.is_zero() || b.is_zero()) return !a.is_zero() <=> !b.is_zero();
    if (a.exponent != b.exponent) return a.exponent <=> b.exponent;
    return a.significand <=> b.significand;
  }
};

// Rounds value / 2^shift to the nearest integer, ties to even (shift 0..127).
constexpr uint128 round_shift_even(uint128 value, int shift) {
  if (shift <= 0) return value;
  if (shift >= 128) return 0;
  uint128 kept = value >> shift;
  uint128 rest = value - (kept << shift);
  uint128 half = uint128{1} << (shift - 1);
  if (rest > half || (rest == half && (kept & 1) != 0)) ++kept;
  return kept;
}

// The exact value of an unsigned integer.
constexpr extended extended_from_u64(std::uint64_t n) {
  if (n == 0) return {};
  int lead = std::countl_zero(n);
  return {n << lead, 16446 - lead};
}

// The exact magnitude of a finite double (subnormals normalised).
inline extended extended_from_double(double d) {
  std::uint64_t bits = std::bit_cast<std::uint64_t>(d);
  auto field = static_cast<std::int32_t>((bits >> 52) & 0x7FF);
  std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if (field == 0) {
    if (fraction == 0) return {};
    int lead = std::countl_zero(fraction);
    return {fraction << lead, 15372 - lead};
  }
  return {(fraction | (std::uint64_t{1} << 52)) << 11, field + 15360};
}

// The exact product of two nonzero values rounded once to a 64-bit
// significand, ties to even, with no branch on the data but the carry out of
// the rounding (number display and number entry both scale with it). The
// 128-bit product of two significands in [2^63, 2^64) lies in [2^126,
// 2^128); one left shift at most brings its leading bit to 127, and the high
// half is then the kept significand, the low half the rest (the shift is done
// on the two halves, shorter than a variable 128-bit shift). Adding 2^63 - 1
// plus the kept unit's low bit to the rest carries out of it exactly when the
// rest is above the half unit 2^63, or at it with an odd significand.
constexpr extended multiply_nonzero(const extended& a, const extended& b) {
  uint128 product = uint128{a.significand} * b.significand;
  auto high = static_cast<std::uint64_t>(product >> 64);
  auto low = static_cast<std::uint64_t>(product);
  auto shift = static_cast<unsigned>(1 - (high >> 63));  // a shift, not a branch on the data
  high = (high << shift) | ((low >> 63) & shift);
  low <<= shift;
  std::int32_t exponent = a.exponent + b.exponent - EXTENDED_BIAS + 1 - static_cast<int>(shift);
  constexpr std::uint64_t HALF = std::uint64_t{1} << 63;
  std::uint64_t rest = 0;
  high += static_cast<std::uint64_t>(__builtin_add_overflow(low, HALF - 1 + (high & 1), &rest));
  if (high == 0) {  // rounding carried out of 64 bits: the value is 2^64 units
    high = HALF;
    ++exponent;
  }
  return {high, exponent};
}

// The exact product rounded once to a 64-bit significand, ties to even.
constexpr extended multiply(const extended& a, const extended& b) {
  if (a.is_zero() || b.is_zero()) return {};
  return multiply_nonzero(a, b);
}

// Rounds a magnitude to the nearest double, ties to even, with subnormals and
// zero below the normal range. The caller guarantees the magnitude is below
// the overflow bound (2^54 - 1) * 2^970, so no infinity arises.
inline double extended_to_double(const extended& x, bool negative) {
  std::uint64_t bits = 0;
  if (!x.is_zero()) {
    if (x.exponent >= 15361) {
      // Normal: keep 53 bits, ties to even, in 64-bit arithmetic (number
      // entry's hot path); a carry to 2^53 moves into the exponent field.
      std::uint64_t kept = x.significand >> 11;
      std::uint64_t up = ((x.significand & 0x7FF) + 0x3FF + (kept & 1)) >> 11;
      bits = (static_cast<std::uint64_t>(x.exponent - 15361) << 52) + kept + up;
    } else {
      // Subnormal: count in units of 2^-1074; 2^52 units is the smallest normal.
      int shift = 15372 - x.exponent;  // at least 12
      bits = static_cast<std::uint64_t>(round_shift_even(x.significand, shift));
    }
  }
  if (negative) bits |= std::uint64_t{1} << 63;
  return std::bit_cast<double>(bits);
}

}  // namespace lira
