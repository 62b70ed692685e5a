// First stage of number display: the 16-digit decimal intermediate of a
// finite nonzero magnitude, computed in 64-bit-significand arithmetic.
#pragma once

#include <cstdint>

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

// The estimate ⌊(19728·E + 77·⌊E/256⌋ + 154·T − 323162868) / 65536⌋ of the
// decimal exponent from the biased binary exponent E and the top 8 bits T of
// the significand; it is ⌊log10 a⌋ or ⌊log10 a⌋ + 1.
std::int32_t estimate_decimal_exponent(std::int32_t biased_exponent, std::uint32_t top_bits);

// 10^n for n from 0 to 19.
std::uint64_t power_of_ten(int n);

// Removes trailing zero digits from a nonzero digit string held as an
// integer, counting them.
struct trimmed_digits {
  std::uint64_t digits;
  int zeros;
};
trimmed_digits trim_zeros(std::uint64_t digits);

}  // namespace lira
