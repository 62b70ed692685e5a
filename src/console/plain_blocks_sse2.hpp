// Redirected output's plain bytes in blocks of 16 on x86-64, whose every
// processor has SSE2: the build includes this file as
// console/plain_blocks.hpp there (plain_blocks_portable.hpp elsewhere).
#pragma once

#include <emmintrin.h>

namespace lira {

// Runs of 16 bytes or more go by blocks of 16 (copy_plain_bytes, console.cpp).
inline constexpr bool WIDE_PLAIN_BLOCKS = true;

// Copies the 16 bytes at `from` to `to` and gives the mask of those that are
// not plain (9 to 13), bit i for byte i. A byte b is 9 to 13 exactly when
// b - 9 (wrapping) is at most 4.
inline unsigned copy_wide_block(const unsigned char* from, unsigned char* to) {
  const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(to), block);
  const __m128i shifted = _mm_sub_epi8(block, _mm_set1_epi8(9));
  const __m128i controls = _mm_cmpeq_epi8(_mm_min_epu8(shifted, _mm_set1_epi8(4)), shifted);
  return static_cast<unsigned>(_mm_movemask_epi8(controls));
}

}  // namespace lira
