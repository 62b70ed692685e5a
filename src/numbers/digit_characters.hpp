// Number display's digit characters: an integer's decimal digits as
// characters in a register, the first in the lowest byte, leading zeros
// kept, without a division loop. These are the portable forms, for every
// target; sixteen_characters(n), the form of the target processor, is in
// numbers/sixteen_characters.hpp.
#pragma once

#include <cstdint>

#include "numbers/extended.hpp"
#include "numbers/powers_of_ten.hpp"

namespace lira {

// The eight characters of n < 10^8: the two 4-digit halves go into 32-bit
// lanes, each lane splits into its two 2-digit halves in 16-bit lanes, and
// each of those into its digits in bytes. Within its lane, v·10486 >> 20 is
// ⌊v/100⌋ for every v < 10^4 and w·103 >> 10 is ⌊w/10⌋ for every w < 100, and
// no lane's product reaches the next lane's bits that the masks keep.
inline std::uint64_t eight_characters(std::uint32_t n) {
  std::uint64_t x = (n / 10000) | std::uint64_t{n % 10000} << 32;
  std::uint64_t hundreds = ((x * 10486) >> 20) & 0x0000007F0000007FULL;
  x = hundreds | (x - hundreds * 100) << 16;
  std::uint64_t tens = ((x * 103) >> 10) & 0x000F000F000F000FULL;
  x = tens | (x - tens * 10) << 8;
  return x | 0x3030303030303030ULL;
}

// The sixteen characters of n < 10^16 in plain integer arithmetic (every
// target): its first eight and its last eight.
inline uint128 sixteen_characters_portable(std::uint64_t n) {
  constexpr std::uint64_t TEN_8 = POWERS_OF_TEN[8];
  return eight_characters(static_cast<std::uint32_t>(n / TEN_8)) |
         uint128{eight_characters(static_cast<std::uint32_t>(n % TEN_8))} << 64;
}

}  // namespace lira
