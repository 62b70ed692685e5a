// In the exponent estimate, 19728/65536 plus 77/256 of a unit per 256 binary
// exponents approximates log10 2, and 154·T/65536 follows log10 of the
// significand's top byte. The estimate never decreases as a grows (one more
// binary exponent adds at least 19728 − 154·127 > 0), so checking the doubles
// next to every power of ten bounds it for all doubles. Scaling by it leaves
// s in [0.1, 10) up to the product errors; the correction takes s ≥ c down by
// one decade, so the biased fraction f lies in [0.1, 1).
#include "numbers/decimal_digits.hpp"

#include <bit>

#include "numbers/extended.hpp"
#include "numbers/pow10_table.hpp"

namespace lira {

namespace {

// The fixed-point fraction holds f in units of 2^-72: the 64 significand
// bits of s ∈ [2^-4, 1) land on bits 63+shift … shift, with shift between 5
// and 8, so nothing is lost, and the bias 922·2^-64 is the integer 922·2^8.
// The digits ⌊10^i·f⌋ mod 10, i = 1 … 16, are those of ⌊10^16·f⌋, and
// 10^16·f < 2^54·2^72 fits in 128 bits.
constexpr int FRACTION_BITS = 72;
constexpr uint128 DIGIT_BIAS = uint128{922} << (FRACTION_BITS - 64);

// Exactly 1: a product with it is the other factor, unrounded.
constexpr extended ONE = {std::uint64_t{1} << 63, EXTENDED_BIAS};

// The table factors by sign of k, group and octal digit, with 1 for the
// digit 0. Multiplying by 1 for every zero digit gives the same s as
// skipping it, so the scaling is always three products and never branches on
// the digits of k.
struct scale_factors {
  extended by_digit[2][3][8];  // [k > 0][group][digit]
};
constexpr scale_factors make_scale_factors() {
  scale_factors factors{};
  for (int j = 0; j < 3; ++j) {
    for (int d = 0; d < 8; ++d) {
      bool used = d != 0 && !pow10_table.positive[j][d].is_zero();
      factors.by_digit[0][j][d] = used ? pow10_table.positive[j][d] : ONE;
      factors.by_digit[1][j][d] = used ? pow10_table.negative[j][d] : ONE;
    }
  }
  return factors;
}
constexpr scale_factors SCALE_FACTORS = make_scale_factors();

}  // namespace

std::int32_t estimate_decimal_exponent(std::int32_t biased_exponent, std::uint32_t top_bits) {
  // E is positive and at most 17406, so 19728·E stays far below 2^31 and
  // ⌊E/256⌋ is a shift; an arithmetic right shift is the floor division by
  // 65536 for a numerator of either sign.
  std::int32_t numerator = 19728 * biased_exponent + 77 * (biased_exponent >> 8) +
                           154 * static_cast<std::int32_t>(top_bits) - 323162868;
  return numerator >> 16;
}

sixteen_digit_record sixteen_digits(double magnitude) {
  extended s = extended_from_double(magnitude);
  std::int32_t k =
      estimate_decimal_exponent(s.exponent, static_cast<std::uint32_t>(s.significand >> 56));

  // s = a·10^-k, one table factor per nonzero octal digit of |k|, low digit
  // first; |k| is at most 324, so the top digit is at most 5.
  if (k != 0) {
    const auto& group = k > 0 ? pow10_table.negative : pow10_table.positive;
    auto q = static_cast<std::uint32_t>(k > 0 ? k : -k);
    if ((q & 7) != 0) s = multiply_nonzero(s, group[0][q & 7]);
    if ((q & 070) != 0) s = multiply_nonzero(s, group[1][(q >> 3) & 7]);
    if ((q & 0700) != 0) s = multiply_nonzero(s, group[2][q >> 6]);
  }
  if (s >= THRESHOLD_C) {
    s = multiply_nonzero(s, TENTH_T);
    ++k;
  }

  int shift = s.exponent - (16446 - FRACTION_BITS);
  uint128 f = (uint128{s.significand} << shift) + DIGIT_BIAS;
  return {static_cast<std::uint64_t>((f * POWERS_OF_TEN[16]) >> FRACTION_BITS), k};
}

digit_record decimal_digits(double magnitude) {
  sixteen_digit_record record = sixteen_digits(magnitude);
  trimmed_digits trimmed = trim_zeros(record.digits);
  return {trimmed.digits, static_cast<std::uint8_t>(DECIMAL_DIGITS_MAX - trimmed.zeros), record.k};
}

}  // namespace lira
