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

// The same digits before the trailing zeros are dropped: the integer
// d1…d16 (10^15 <= digits < 10^16) and k, the magnitude being about
// digits × 10^(k − 16). decimal_digits is this record trimmed.
struct sixteen_digit_record {
  std::uint64_t digits;
  std::int32_t k;
};
sixteen_digit_record sixteen_digits(double magnitude);

// The estimate ⌊(19728·E + 77·⌊E/256⌋ + 154·T − 323162868) / 65536⌋ of the
// decimal exponent from the biased binary exponent E and the top 8 bits T of
// the significand; it is ⌊log10 a⌋ or ⌊log10 a⌋ + 1.
std::int32_t estimate_decimal_exponent(std::int32_t biased_exponent, std::uint32_t top_bits);

inline constexpr std::uint64_t POWERS_OF_TEN[20] = {1ULL,
                                                    10ULL,
                                                    100ULL,
                                                    1000ULL,
                                                    10000ULL,
                                                    100000ULL,
                                                    1000000ULL,
                                                    10000000ULL,
                                                    100000000ULL,
                                                    1000000000ULL,
                                                    10000000000ULL,
                                                    100000000000ULL,
                                                    1000000000000ULL,
                                                    10000000000000ULL,
                                                    100000000000000ULL,
                                                    1000000000000000ULL,
                                                    10000000000000000ULL,
                                                    100000000000000000ULL,
                                                    1000000000000000000ULL,
                                                    10000000000000000000ULL};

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

}  // namespace lira
