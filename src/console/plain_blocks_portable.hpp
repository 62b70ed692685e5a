// Redirected output's plain bytes on processors without SSE2: no blocks
// wider than copy_plain_bytes's 8-byte words (console.cpp). The build
// includes this file as console/plain_blocks.hpp there
// (plain_blocks_sse2.hpp on x86-64).
#pragma once

namespace lira {

inline constexpr bool WIDE_PLAIN_BLOCKS = false;

// Not called where WIDE_PLAIN_BLOCKS is false.
inline unsigned copy_wide_block(const unsigned char*, unsigned char*) {
  return 0;
}

}  // namespace lira
