// The sixteen characters of n < 10^16 on processors without SSE2, in plain
// integer arithmetic: the build includes this file as
// numbers/sixteen_characters.hpp there (sixteen_characters_sse2.hpp on x86-64).
#pragma once

#include <cstdint>

#include "numbers/digit_characters.hpp"

namespace lira {

inline uint128 sixteen_characters(std::uint64_t n) {
  return sixteen_characters_portable(n);
}

}  // namespace lira
