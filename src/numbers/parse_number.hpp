// Number entry: one numeric item of an input line.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lira {

enum class item_type : std::uint8_t { single_item = 4, double_item = 8 };

struct parse_result {
  double value = 0;             // a single item's value is the single, widened exactly
  std::uint8_t terminator = 0;  // upper-cased; 0 at the end of the line
  std::size_t next = 0;         // the position just after the terminator
  std::uint16_t error = 0;      // 0, or the run-time error 6 or 13
};

// The kernel: never raises. `line` ends with a zero byte; nothing past it is read.
parse_result parse_number_kernel(const unsigned char* line, std::size_t position, item_type type);

// The kernel without its fast path for plain items: every item through the
// general rules (the tests and the fuzz target hold the two to each other).
parse_result parse_number_general(const unsigned char* line, std::size_t position, item_type type);

// The run-time step: as the kernel, raising its error with raise_error.
parse_result parse_number_item(const unsigned char* line, std::size_t position, item_type type);

}  // namespace lira
