// Redirected output's plain bytes in blocks of 16 on x86-64, whose every
// processor has SSE2: the build includes this file as
// console/plain_blocks.hpp there (plain_blocks_portable.hpp elsewhere).
#pragma once

#include <emmintrin.h>

#include <bit>
#include <cstddef>

namespace lira {

// With 16 bytes or more, copies the plain bytes at the head of `from` to
// `to` by blocks of 16, sets `plain` to their count and says true; with
// fewer, says false. Stores and the run's last block as copy_plain_bytes
// says (console.cpp).
inline bool copy_plain_blocks(const unsigned char* from, std::size_t count, unsigned char* to,
                              std::size_t& plain) {
  if (count < 16) return false;
  // A byte b is 9 to 13 exactly when b - 9 (wrapping) is at most 4.
  const __m128i nine = _mm_set1_epi8(9);
  const __m128i four = _mm_set1_epi8(4);
  for (std::size_t at = 0;; at += 16) {
    if (count - at < 16) at = count - 16;
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + at));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + at), block);
    const __m128i shifted = _mm_sub_epi8(block, nine);
    const __m128i controls = _mm_cmpeq_epi8(_mm_min_epu8(shifted, four), shifted);
    const auto lanes = static_cast<unsigned>(_mm_movemask_epi8(controls));
    if (lanes != 0) {
      plain = at + static_cast<std::size_t>(std::countr_zero(lanes));
      return true;
    }
    if (at + 16 == count) {
      plain = count;
      return true;
    }
  }
}

}  // namespace lira
