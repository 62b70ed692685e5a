// Redirected output's plain bytes on processors without SSE2: no blocks
// wider than copy_plain_bytes's words (console.cpp). The build includes this
// file as console/plain_blocks.hpp there (plain_blocks_sse2.hpp on x86-64).
#pragma once

#include <cstddef>

namespace lira {

// Says false: every run goes by words.
inline bool copy_plain_blocks(const unsigned char*, std::size_t, unsigned char*, std::size_t&) {
  return false;
}

}  // namespace lira
