// Decimal digits of a number into a caller's buffer, without allocating:
// the renderer, the key decoder's sequence table and the signal-safe
// hand-back all write numbers this way.
#pragma once

#include <cstddef>

namespace lira {

// Enough for any unsigned int.
inline constexpr std::size_t DECIMAL_CAPACITY = 10;

// Writes the digits of `value` at `out` and returns how many there are.
inline std::size_t write_decimal(unsigned value, char* out) {
  char digits[DECIMAL_CAPACITY];
  std::size_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0);
  for (std::size_t i = 0; i < count; ++i) out[i] = digits[count - 1 - i];
  return count;
}

}  // namespace lira
