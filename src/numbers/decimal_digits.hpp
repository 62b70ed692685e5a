// First stage of number display: the 16-digit decimal intermediate of a
// finite nonzero magnitude, computed in 64-bit-significand arithmetic.
#pragma once

#include <cstdint>

#include "numbers/extended.hpp"
#include "numbers/pow10_table.hpp"
#include "numbers/powers_of_ten.hpp"

namespace lira {

inline constexpr int DECIMAL_DIGITS_MAX = 16;

// The digits d1…dn (d1 != 0, no trailing zero, 1 <= n <= 16), held as the
// integer d1…dn, and k, such that the magnitude is approximately
// 0.d1…dn × 10^k.
struct digit_record {
  std::uint64_t digits;
  std::uint8_t count;
  std::int32_t k;
};

// The magnitude must be finite, positive and nonzero (a subnormal is fine).
digit_record decimal_digits(double magnitude);

// The biased fraction f ∈ [0.1, 1) of the scaling, in units of 2^-72, held
// as f = high·2^64 + low (high < 2^8), and k: the digits are ⌊10^16·f⌋.
// Number display reads fewer digits of f directly when it needs only the
// first ones.
struct scaled_fraction {
  std::uint64_t high;
  std::uint64_t low;
  std::int32_t k;
};
inline constexpr int FRACTION_BITS = 72;

inline scaled_fraction scale_to_fraction(double magnitude);  // below

// ⌊n·f⌋ for n <= 2^56: with f < 2^72 units, ⌊n·f / 2^64⌋ = n·high +
// ⌊n·low / 2^64⌋ is below 2^64, and ⌊n·f⌋ is that shifted right by 8.
constexpr std::uint64_t scaled_digits(const scaled_fraction& f, std::uint64_t n) {
  auto top = static_cast<std::uint64_t>((uint128{f.low} * n) >> 64);
  return (f.high * n + top) >> (FRACTION_BITS - 64);
}

// The estimate ⌊(19728·E + 77·⌊E/256⌋ + 154·T − 323162868) / 65536⌋ of the
// decimal exponent from the biased binary exponent E and the top 8 bits T of
// the significand; it is ⌊log10 a⌋ or ⌊log10 a⌋ + 1.
// 19728/65536 plus 77/256 of a unit per 256 binary exponents approximates
// log10 2, and 154·T/65536 follows log10 of the significand's top byte. The
// estimate never decreases as a grows (one more binary exponent adds at
// least 19728 − 154·127 > 0), so checking the doubles next to every power of
// ten bounds it for all doubles.
constexpr std::int32_t estimate_decimal_exponent(std::int32_t biased_exponent,
                                                 std::uint32_t top_bits) {
  // E is positive and at most 17406, so 19728·E stays far below 2^31 and
  // ⌊E/256⌋ is a shift; an arithmetic right shift is the floor division by
  // 65536 for a numerator of either sign.
  std::int32_t numerator = 19728 * biased_exponent + 77 * (biased_exponent >> 8) +
                           154 * static_cast<std::int32_t>(top_bits) - 323162868;
  return numerator >> 16;
}

// Removes the trailing zero digits (at most 15) of a nonzero digit string
// held as an integer, counting them.
struct trimmed_digits {
  std::uint64_t digits;
  int zeros;
};
constexpr trimmed_digits trim_zeros(std::uint64_t digits) {
  int zeros = 0;
  if (digits % 100000000 == 0) {
    digits /= 100000000;
    zeros += 8;
  }
  if (digits % 10000 == 0) {
    digits /= 10000;
    zeros += 4;
  }
  if (digits % 100 == 0) {
    digits /= 100;
    zeros += 2;
  }
  if (digits % 10 == 0) {
    digits /= 10;
    zeros += 1;
  }
  return {digits, zeros};
}

// The estimate leaves s = a·10^-k in [0.1, 10) up to the product errors;
// the correction takes s >= c down by one decade, so the biased fraction f
// lies in [0.1, 1). f is held in units of 2^-72: the 64 significand bits of
// s ∈ [2^-4, 1) land on bits 63+shift … shift, with shift between 5 and 8,
// so nothing is lost, and the bias 922·2^-64 is the integer 922·2^8 (its sum
// with s stays below 1, so no carry leaves the 72 bits). The digits
// ⌊10^i·f⌋ mod 10, i = 1 … 16, are those of ⌊10^16·f⌋. (Inline: number
// display calls it once per number and the stages schedule better together.)
inline scaled_fraction scale_to_fraction(double magnitude) {
  constexpr std::uint64_t DIGIT_BIAS = std::uint64_t{922} << (FRACTION_BITS - 64);

  extended s = extended_from_double(magnitude);
  std::int32_t k =
      estimate_decimal_exponent(s.exponent, static_cast<std::uint32_t>(s.significand >> 56));

  // s = a·10^-k, one table factor per nonzero octal digit of |k|, low digit
  // first; |k| is at most 324, so the top digit is at most 5.
  // (k = 0 has no nonzero digit: s stays a.)
  const auto& group = k > 0 ? pow10_table.negative : pow10_table.positive;
  auto q = static_cast<std::uint32_t>(k > 0 ? k : -k);
  if ((q & 7) != 0) s = multiply_nonzero(s, group[0][q & 7]);
  if ((q & 070) != 0) s = multiply_nonzero(s, group[1][(q >> 3) & 7]);
  if ((q & 0700) != 0) s = multiply_nonzero(s, group[2][q >> 6]);

  // s is nonzero, so s >= c compares the exponents, then the significands
  // (combined without a second branch).
  if ((s.exponent > THRESHOLD_C.exponent) |
      ((s.exponent == THRESHOLD_C.exponent) & (s.significand >= THRESHOLD_C.significand))) {
    s = multiply_nonzero(s, TENTH_T);
    ++k;
  }

  int shift = s.exponent - (16446 - FRACTION_BITS);  // 5 to 8
  std::uint64_t low = s.significand << shift;
  std::uint64_t high = s.significand >> (64 - shift);
  bool carry = __builtin_add_overflow(low, DIGIT_BIAS, &low);
  return {high + carry, low, k};
}

}  // namespace lira
