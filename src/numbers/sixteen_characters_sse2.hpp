// The sixteen characters of n < 10^16 on x86-64, whose every processor has
// SSE2: the build includes this file as numbers/sixteen_characters.hpp there
// (sixteen_characters_portable.hpp elsewhere).
#pragma once

#include <emmintrin.h>

#include <cstdint>
#include <cstring>

#include "numbers/digit_characters.hpp"

namespace lira {

// sixteen_characters_portable with SSE2, in a third of the instructions: both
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

inline uint128 sixteen_characters(std::uint64_t n) {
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
  std::memcpy(&result, &characters, sizeof result);
  return result;
}

}  // namespace lira
