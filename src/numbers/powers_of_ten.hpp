// 10^0 to 10^19, all below 2^64: shared by number display and number entry.
#pragma once

#include <bit>
#include <cstdint>

namespace lira {

// Turns exponents and digit counts into table lookups: entry i is 10^i, so an index must stay
// within 0 to 19, and the length function below reads the same table to correct its estimate.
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

// The number of decimal digits of n (0 for 0), from its bit length.
inline int decimal_length(std::uint64_t n) {
  // 1233/4096 lies just below log10(2), so the shift gives either the digit count or one less. A
  // 64-bit n gives 78912 >> 12 = 19, the table's last index; n = 0 has bit length 0 and gives 0.
  int length = ((64 - std::countl_zero(n)) * 1233) >> 12;  // floor or ceiling of log10
  // One comparison settles which: 999 and 1000 both have 10 bits and estimate 3, but only 1000
  // reaches 10^3 and becomes 4. Zero stays 0 because it is below 10^0.
  return length + static_cast<int>(n >= POWERS_OF_TEN[length]);
}

}  // namespace lira
