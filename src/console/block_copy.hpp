#pragma once

// Short copies of bytes in whole blocks: the runs the redirected screens
// copy are a few to a few hundred bytes, where a call to memcpy costs more
// than the copy.

#include <cstddef>
#include <cstring>

namespace lira {

// The first and the last N of N to 2N bytes, which may overlap, each block
// read whole before it is stored.
template <std::size_t N>
inline void copy_ends(const unsigned char* from, std::size_t count, unsigned char* to) {
  unsigned char head[N];
  unsigned char tail[N];
  std::memcpy(head, from, N);
  std::memcpy(tail, from + count - N, N);
  std::memcpy(to, head, N);
  std::memcpy(to + count - N, tail, N);
}

// Copies `count` bytes in 16-byte blocks that overlap at the end rather than
// run past it on either side. The blocks are only moved, never read as
// numbers, so the byte order does not matter.
inline void copy_in_blocks(const unsigned char* from, std::size_t count, unsigned char* to) {
  if (count >= 16) {
    for (std::size_t at = 0;; at += 16) {
      if (count - at < 16) at = count - 16;
      unsigned char block[16];
      std::memcpy(block, from + at, 16);
      std::memcpy(to + at, block, 16);
      if (at + 16 == count) return;
    }
  }
  if (count >= 8) {
    copy_ends<8>(from, count, to);
  } else if (count >= 4) {
    copy_ends<4>(from, count, to);
  } else if (count > 0) {
    to[0] = from[0];
    to[count / 2] = from[count / 2];
    to[count - 1] = from[count - 1];
  }
}

}  // namespace lira
