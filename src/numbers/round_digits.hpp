// Second stage of number display: rounding the 16-digit intermediate to the
// display precision, half up, judged on the digit string alone.
#pragma once

#include <cstdint>

#include "numbers/decimal_digits.hpp"

namespace lira {

// The integer D = d1…dn (n digits, d1 != 0, 1 <= n <= 16) times 10^e.
struct integer_digits {
  std::uint64_t digits;
  std::uint8_t count;
  std::int32_t e;
};

// The 16-digit record as an integer: e = k − n.
constexpr integer_digits integer_digits_of(const digit_record& record) {
  return {record.digits, record.count, record.k - record.count};
}

// Keeps at most P = `precision` digits (1 to 16), adding 1 to the kept
// digits when the first dropped one is 5 or more (a carry through P nines
// gives the single digit 1, P places up), then drops trailing zeros into e.
//
// Padded with zeros to 16 digits, D·10^(16−n), the kept digits are the
// quotient by u = 10^(16−P) and the first dropped digit is 5 or more exactly
// when the remainder reaches u/2; a string of at most P digits leaves a zero
// remainder and comes back unchanged.
template <int P>
constexpr integer_digits round_digits_to(const integer_digits& value) {
  static_assert(P >= 1 && P <= 16);
  constexpr std::uint64_t unit = POWERS_OF_TEN[16 - P];
  std::uint64_t padded = value.digits * POWERS_OF_TEN[16 - value.count];
  std::uint64_t kept = padded / unit + (padded % unit >= unit - unit / 2 ? 1 : 0);
  std::int32_t e = value.e + value.count - P;
  if (kept == POWERS_OF_TEN[P]) return {1, 1, e + P};
  trimmed_digits trimmed = trim_zeros(kept);
  return {trimmed.digits, static_cast<std::uint8_t>(P - trimmed.zeros), e + trimmed.zeros};
}

// The second rounding at the display precision, 7 or 15.
inline integer_digits round_digits(const integer_digits& value, int precision) {
  return precision == 7 ? round_digits_to<7>(value) : round_digits_to<15>(value);
}

}  // namespace lira
