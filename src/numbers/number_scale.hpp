// Number entry, second stage: scaling the decimal significand by its power of
// ten in the extended format, and the roundings to a double and to a single.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "numbers/extended.hpp"
#include "numbers/pow10_table.hpp"
#include "numbers/powers_of_ten.hpp"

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

// The unpadded significand of `count` digits padded with zeros to 19 digits;
// digits < 10^count, so the padded value stays below 10^19 < 2^64.
inline std::uint64_t pad_significand(std::uint64_t digits, int count) {
  return digits * POWERS_OF_TEN[19 - count];
}

// The table with the exact 1 for digit 0 of every group: a product by 1
// (significand 2^63, exponent EXTENDED_BIAS) gives back the same number
// exactly, so a zero digit may be multiplied out instead of skipped.
inline constexpr pow10_groups SCALE_TABLE = [] {
  pow10_groups table = pow10_table;
  for (int group = 0; group < 3; ++group) {
    table.positive[group][0] = {std::uint64_t{1} << 63, EXTENDED_BIAS};
    table.negative[group][0] = {std::uint64_t{1} << 63, EXTENDED_BIAS};
  }
  return table;
}();

// significand * 10^e: the exact significand, then one rounded product per
// nonzero octal digit of |e|, lowest digit first (e within the clamp). The
// two low groups are always multiplied (by 1 for a zero digit), which spares
// a branch on the digits; group 2 only from |e| = 64 on.
inline extended scale_decimal(std::uint64_t significand, std::int32_t e) {
  if (significand == 0) return {};
  extended y = extended_from_u64(significand);
  const auto& table = e > 0 ? SCALE_TABLE.positive : SCALE_TABLE.negative;
  auto q = static_cast<std::uint32_t>(e < 0 ? -e : e);  // at most 346 = 5*64 + 3*8 + 2
  y = multiply_nonzero(y, table[0][q & 7]);
  y = multiply_nonzero(y, table[1][(q >> 3) & 7]);
  if (q >= 64) y = multiply_nonzero(y, table[2][q >> 6]);
  return y;
}

// A plain number digits * 10^-fraction with at most 19 digits, scaled as
// any decimal number is: with L significant digits its point position is
// L - fraction, so e = L - fraction - 19 lies in -38..0. That takes two
// products from the negative table and can neither overflow nor reach the
// subnormal range; zero is +0 whatever the sign. (scale_decimal gives the
// same products, but its choice of table and group made a plain item about a
// third slower.)
inline double plain_to_double(std::uint64_t digits, std::uint32_t fraction, bool negative) {
  if (digits == 0) return 0;
  int length = decimal_length(digits);
  auto q = static_cast<std::uint32_t>(19 - length) + fraction;  // -e
  extended y = extended_from_u64(pad_significand(digits, length));
  y = multiply_nonzero(y, SCALE_TABLE.negative[0][q & 7]);
  y = multiply_nonzero(y, SCALE_TABLE.negative[1][q >> 3]);
  return extended_to_double(y, negative);
}

// The usual amounts: an integer or at most two decimals, all digits below
// 2^53. For them the scaling above gives the correctly rounded double, and
// so does this path, which needs no product.
//
// Why the scaling is correctly rounded here: x = D / 10^f lies in [2^e,
// 2^(e+1)) with ulp u = 2^(e-52). The scaled y carries at most four
// roundings of relative size 2^-64 (two table entries, two products), so
// |y - x| < 4.01 · 2^-64 · 2^(e+1) < u / 500, and y rounds as x does unless
// x lies within u / 500 of a midpoint m = (2k + 1) · u/2. But (x - m) · 5^f ·
// 2^(53-e) = D · 2^(53-e-f) - (2k + 1) · 5^f is an integer, and as x < 2^53 /
// 10^f makes 53 - e - f >= 1 + 2.3 f for f >= 1, it is even minus odd, so
// never zero: |x - m| >= u / (2 · 5^f) >= u / 50. No tie arises either.
inline constexpr std::uint64_t EXACT_INTEGER_LIMIT = std::uint64_t{1} << 53;
inline constexpr std::uint32_t FEW_DECIMALS = 2;

constexpr bool is_small_plain(std::uint64_t digits, std::uint32_t fraction) {
  return digits < EXACT_INTEGER_LIMIT && fraction <= FEW_DECIMALS;
}

// D / 5^F · 2^-F rounded to 53 bits, for 1 <= D < 2^53: D moved up to N in
// [2^63, 2^64) by t places, then Q = ⌊N / 5^F⌋ has 59 to 62 bits (5^F <=
// 25), 53 to keep and shift = 6 to 9 below them. Those below are never
// exactly half a unit: the exact N / 5^F would then lie less than 2^-6 of
// a unit above a midpoint, and the proof above keeps it at least 1/50 of a
// unit away. So the value rounds up exactly when they are above half, and
// no remainder is needed. The value is kept · 2^(shift - t - F); adding the
// kept significand to the exponent field one below its own lets a carry to
// 2^53 step the exponent up.
template <std::uint64_t FIVES, int F>
double divided_by_ten_power(std::uint64_t digits) {
  int t = std::countl_zero(digits);
  std::uint64_t q = (digits << t) / FIVES;
  int shift = (64 - std::countl_zero(q)) - 53;  // 6 to 9
  std::uint64_t kept = q >> shift;
  std::uint64_t rest = q & ((std::uint64_t{1} << shift) - 1);
  kept += static_cast<std::uint64_t>(rest > (std::uint64_t{1} << (shift - 1)));
  // kept · 2^p with p = shift - t - F and kept in [2^52, 2^53]: the biased
  // exponent of 2^52 · 2^p is 1023 + 52 + p, one below it is the field's base.
  auto field = static_cast<std::uint64_t>(1023 + 52 + shift - t - F - 1);
  return std::bit_cast<double>((field << 52) + kept);
}

inline double small_plain_to_double(std::uint64_t digits, std::uint32_t fraction, bool negative) {
  if (digits == 0) return 0;
  double magnitude = fraction == 0   ? static_cast<double>(digits)  // exact below 2^53
                     : fraction == 1 ? divided_by_ten_power<5, 1>(digits)
                                     : divided_by_ten_power<25, 2>(digits);
  return negative ? -magnitude : magnitude;
}

// The other plain numbers, D * 10^-f with 1 <= D < 10^19 and f <= 19, in
// one product: D moved up to N in [2^63, 2^64), times R = 10^-f * 2^k
// rounded to 64 bits (k = 63 + the bit length of 10^f, so R lies in
// (2^63, 2^64); f = 0 has R = 2^63 exactly). The 128-bit product, its
// leading bit brought to 127, gives the kept 53 bits and 11 bits below them.
//
// Why it is the scaling's double, except where it says so: write x for
// D * 10^-f, z for N * R scaled back, w for the unit of z's 53-bit kept
// significand (z < 2^53 w). R's rounding gives |z - x| <= 2^-64 x, within
// w / 2048 (plus a negligible part). The scaling above (plain_to_double)
// rounds four times by at most 2^-64 each (two table entries, two
// products; M is exact), so its y lies within 4.0001 * 2^-64 x of x, that
// is within 4.0001 w / 2048. Now the 11 bits below the kept ones, `rest`,
// and the low word give z = (kept + (rest + l) / 2048) w with 0 <= l < 1.
// When rest is not within 8 of 1024 (the half unit), z lies more than
// 8 w / 2048 from the midpoint above kept, at least w / 4 from every other
// midpoint (the one below a power of two included), so x lies more than
// 6.9 w / 2048 from every midpoint and y, z lie on x's side of each: all
// three round to the same double, and rest is never exactly at half.
// Within 8 of half the function declines and the caller takes the scaling,
// which gives the general rules' double (the tests hold both to them).
struct ten_reciprocal {
  std::uint64_t significand;  // R
  int shift;                  // k: 10^-f is about R * 2^-k
};

inline constexpr auto TEN_RECIPROCALS = [] {
  std::array<ten_reciprocal, 20> table{};
  table[0] = {std::uint64_t{1} << 63, 63};
  for (std::size_t f = 1; f < table.size(); ++f) {
    std::uint64_t power = POWERS_OF_TEN[f];
    int k = 63 + (64 - std::countl_zero(power));
    uint128 scaled = uint128{1} << k;
    auto r = static_cast<std::uint64_t>(scaled / power);
    if (2 * (scaled % power) > power) ++r;  // never a tie: 5 divides 10^f
    table[f] = {r, k};
  }
  return table;
}();

inline constexpr std::uint64_t NEAR_HALF = 8;

// The magnitude's double in `out`, or false when the caller must scale.
inline bool scaled_plain_to_double(std::uint64_t digits, std::uint32_t fraction, double& out) {
  int t = std::countl_zero(digits);
  const ten_reciprocal& r = TEN_RECIPROCALS[fraction];
  uint128 product = uint128{digits << t} * r.significand;
  auto high = static_cast<std::uint64_t>(product >> 64);
  auto low = static_cast<std::uint64_t>(product);
  auto shift = static_cast<unsigned>(1 - (high >> 63));  // 0 or 1, not a branch
  high = (high << shift) | ((low >> 63) & shift);
  std::uint64_t rest = high & 0x7FF;
  if (rest - (1024 - NEAR_HALF) <= 2 * NEAR_HALF) return false;
  std::uint64_t kept = (high >> 11) + static_cast<std::uint64_t>(rest > 1024);
  // z = high * 2^(64 - t - k - shift): kept's unit is 2^p with p = 75 - t - k
  // - shift, and kept in [2^52, 2^53]; the exponent field of 2^52 * 2^p is
  // 1023 + 52 + p, and one below it is the base to add kept to, as above.
  auto field =
      static_cast<std::uint64_t>(1023 + 52 + 75 - t - r.shift - static_cast<int>(shift) - 1);
  out = std::bit_cast<double>((field << 52) + kept);
  return true;
}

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
