// Second stage of number display: rounding the 16-digit intermediate to the
// display precision, half up, judged on the digit string alone.
#pragma once

#include <cstdint>

#include "numbers/decimal_digits.hpp"

namespace lira {

// The integer D = d1…dn (n digits, d1 != 0) times 10^e.
struct integer_digits {
  std::uint64_t digits;
  std::uint8_t count;
  std::int32_t e;
};

// The 16-digit record as an integer: e = k − n.
integer_digits integer_digits_of(const digit_record& record);

// Keeps at most `precision` digits (7 or 15), rounding half up on the first
// dropped digit with a carry through nines, then drops trailing zeros into e.
integer_digits round_digits(const integer_digits& value, int precision);

}  // namespace lira
