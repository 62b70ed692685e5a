// Number display's digit characters: an integer's decimal digits as
// characters in a register, the first in the lowest byte, leading zeros
// kept, without a division loop.
#pragma once

#include <cstdint>
#include <cstring>

#include "numbers/extended.hpp"
#include "numbers/powers_of_ten.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

#if defined(__SSE2__)
// The same with SSE2 (every x86-64), in a third of the instructions: both
// halves go through each step at once. They are split into 4-digit groups
// (0xD1B71759 >> 45 is the division by 10^4 of any 32-bit value), each group
// v < 10^4 fills four 16-bit lanes as 4v < 2^16, and two high products (of
// 16 by 16 bits, the top 16 kept) per lane give ⌊v·8389/2^23⌋ = ⌊v/1000⌋,
// ⌊v·5243/2^19⌋ = ⌊v/100⌋, ⌊v·13108/2^17⌋ = ⌊v/10⌋ and v: the second factor
// is a power of two, so the two floors are one, and 8389/2^23, 5243/2^19
// and 13108/2^17 exceed 1/1000, 1/100 and 1/10 by less than 10^-4 of them,
// which adds less than 10^-j to v/10^j, whose fraction is at most 1 − 10^-j.
// Each lane less ten times the lane below it within the group is a digit.
inline __m128i group_digits(__m128i groups) {
  const __m128i four_times = _mm_slli_epi64(groups, 2);
  const __m128i spread = _mm_unpacklo_epi16(four_times, four_times);
  const __m128i lanes = _mm_unpacklo_epi32(spread, spread);
  const __m128i scaled =
      _mm_mulhi_epu16(lanes, _mm_setr_epi16(8389, 5243, 13108, -32768, 8389, 5243, 13108, -32768));
  const __m128i heads =
      _mm_mulhi_epu16(scaled, _mm_setr_epi16(128, 2048, 8192, -32768, 128, 2048, 8192, -32768));
  const __m128i tens = _mm_slli_epi64(_mm_mullo_epi16(heads, _mm_set1_epi16(10)), 16);
  return _mm_sub_epi16(heads, tens);
}

inline uint128 sixteen_characters_sse2(std::uint64_t n) {
  constexpr std::uint64_t TEN_8 = POWERS_OF_TEN[8];
  const __m128i halves =
      _mm_set_epi64x(static_cast<long long>(n % TEN_8), static_cast<long long>(n / TEN_8));
  const __m128i high =
      _mm_srli_epi64(_mm_mul_epu32(halves, _mm_set1_epi32(static_cast<int>(0xD1B71759U))), 45);
  const __m128i low = _mm_sub_epi32(halves, _mm_mul_epu32(high, _mm_set1_epi32(10000)));
  // The groups of the first half, then of the second, as 16-bit lanes.
  const __m128i first = group_digits(_mm_unpacklo_epi16(high, low));
  const __m128i second = group_digits(_mm_unpackhi_epi16(high, low));
  const __m128i characters = _mm_add_epi8(_mm_packus_epi16(first, second), _mm_set1_epi8('0'));
  uint128 result;
  std::memcpy(static_cast<void*>(&result), &characters, sizeof result);  // x86: little-endian
  return result;
}
#endif

// The sixteen characters of n < 10^16.
inline uint128 sixteen_characters(std::uint64_t n) {
#if defined(__SSE2__)
  return sixteen_characters_sse2(n);
#else
  return sixteen_characters_portable(n);
#endif
}

}  // namespace lira
