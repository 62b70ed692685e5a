// What every platform's redirected standard input shares: the size of the
// blocks it reads, what a read of the next byte gives, and what a read error
// does to it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "console/redirected/stream_io.hpp"

namespace lira {

// Blocks are as large as the collected output (64 KiB), so a long run of
// keys costs few reads, on every platform.
inline constexpr std::size_t INPUT_BLOCK_SIZE = std::size_t{1} << 16;

// A read of the next byte: a byte came, the input is at its real end (a read
// error ends it too), or a signal or the console's interrupt came first.
enum class input_read : std::uint8_t { byte, end, interrupted };

// A read error of the system's code `error`: said, and the run ends; the
// input's end while the ending is already under way.
inline input_read end_input_on_read_error(int error) {
  end_on_read_error(error);
  return input_read::end;
}

}  // namespace lira
