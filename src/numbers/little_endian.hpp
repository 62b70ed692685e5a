// Words whose first byte in memory is their lowest, on either byte order.
// Number display builds its characters in such words (the first character in
// the lowest byte, so that a shift by 8 bits is a step of one character) and
// redirected output scans its bytes in them (the lowest marked byte is the
// first). On a little-endian processor a load or a store is one plain copy;
// on a big-endian one the word's bytes are reversed as well, one instruction
// there. This is the one place that knows the processor's byte order.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "numbers/wide_integer.hpp"

namespace lira {

inline constexpr bool BIG_ENDIAN_PROCESSOR = std::endian::native == std::endian::big;
static_assert(BIG_ENDIAN_PROCESSOR || std::endian::native == std::endian::little,
              "words are stored with their bytes in one order or its reverse");

constexpr std::uint16_t reversed_bytes(std::uint16_t word) {
  return __builtin_bswap16(word);
}
constexpr std::uint32_t reversed_bytes(std::uint32_t word) {
  return __builtin_bswap32(word);
}
constexpr std::uint64_t reversed_bytes(std::uint64_t word) {
  return __builtin_bswap64(word);
}
constexpr uint128 reversed_bytes(uint128 word) {
  return uint128{reversed_bytes(static_cast<std::uint64_t>(word))} << 64 |
         reversed_bytes(static_cast<std::uint64_t>(word >> 64));
}

// The first `count` bytes of the word, lowest first, at `to`.
template <typename Word>
inline void store_little_endian(unsigned char* to, const Word& word,
                                std::size_t count = sizeof(Word)) {
  if constexpr (BIG_ENDIAN_PROCESSOR) {
    const Word reversed = reversed_bytes(word);
    std::memcpy(to, &reversed, count);
  } else {
    std::memcpy(to, &word, count);
  }
}

// The word whose bytes, lowest first, are at `from`.
template <typename Word>
inline Word load_little_endian(const void* from) {
  Word word;
  std::memcpy(&word, from, sizeof word);
  if constexpr (BIG_ENDIAN_PROCESSOR) word = reversed_bytes(word);
  return word;
}

}  // namespace lira
